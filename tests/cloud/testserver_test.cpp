// The test server itself: other tests trust what it records, so check that it
// records the raw request and stops without waiting for slow handlers.
#include "testserver.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(Testserver, ZeichnetRohesZielKoepfeUndKoerperAuf)
{
    Testserver server;
    server.antworte("POST", "/api/x", 201, R"({"a":1})");
    httplib::Client klient("127.0.0.1", server.port());

    auto antwort = klient.Post("/api/x?geraet=Mac%20S%C3%BCd&b=%26", {{"X-Probe", "1"}}, "koerper", "text/plain");
    ASSERT_TRUE(antwort);
    EXPECT_EQ(antwort->status, 201);
    EXPECT_EQ(antwort->body, R"({"a":1})");

    auto fremd = klient.Get("/nirgends");
    ASSERT_TRUE(fremd);
    EXPECT_EQ(fremd->status, 404);
    EXPECT_TRUE(fremd->body.empty());

    auto alle = server.anfragen();
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0].methode, "POST");
    EXPECT_EQ(alle[0].pfad, "/api/x?geraet=Mac%20S%C3%BCd&b=%26");
    EXPECT_EQ(alle[0].koerper, "koerper");
    EXPECT_EQ(alle[0].koepfe.find("x-probe")->second, "1");
    EXPECT_EQ(server.anfragen("/api/x").size(), 1u);
    EXPECT_EQ(server.anfragen("/nirgends").size(), 1u);
}

TEST(Testserver, AntwortetUnkomprimiert)
{
    Testserver server;
    const std::string koerper(4096, ' ');
    server.antworte("GET", "/api/x", 200, "[" + koerper + "]");
    httplib::Client klient("127.0.0.1", server.port());
    klient.set_decompress(false);
    auto antwort = klient.Get("/api/x", {{"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(antwort);
    EXPECT_FALSE(antwort->has_header("Content-Encoding")) << antwort->get_header_value("Content-Encoding");
    EXPECT_EQ(antwort->body, "[" + koerper + "]");
}

TEST(Testserver, EndetOhneAufLangsameBehandlerZuWarten)
{
    const auto beginn = std::chrono::steady_clock::now();
    {
        Testserver server;
        server.bei("GET", "/langsam", [&server](const httplib::Request&, httplib::Response& antwort) {
            server.warte(60);
            antwort.status = 200;
        });
        httplib::Client klient("127.0.0.1", server.port());
        klient.set_read_timeout(0, 200'000);
        klient.Get("/langsam");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - beginn, std::chrono::seconds(10));
}

TEST(ToterPort, VerweigertJedeVerbindung)
{
    ToterPort tot;
    httplib::Client klient("127.0.0.1", tot.port());
    auto antwort = klient.Get("/api/status");
    EXPECT_FALSE(antwort);
    EXPECT_EQ(antwort.error(), httplib::Error::Connection);
}

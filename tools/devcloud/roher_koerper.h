#pragma once
// Answer bodies that go out exactly as written, whatever encodings the client offers.
#include <httplib.h>

#include <string>

// cpp-httplib compresses every JSON or text body for a client that offers "br" or "gzip";
// Qt offers "br", and brotli at its strongest setting takes seconds per megabyte, so large
// answers would crawl and small ones would pay for it on every request. A body of known
// length handed out by a provider is never compressed.
void rohSenden(httplib::Response& antwort, std::string koerper, const std::string& typ);

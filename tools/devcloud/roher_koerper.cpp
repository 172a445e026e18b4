#include "roher_koerper.h"

#include <memory>

void rohSenden(httplib::Response& antwort, std::string koerper, const std::string& typ)
{
    if (koerper.empty()) {
        // An empty body has nothing to compress, and a provider of length 0 would not be called.
        antwort.set_content(std::string(), typ);
        return;
    }
    auto daten = std::make_shared<const std::string>(std::move(koerper));
    antwort.set_content_provider(daten->size(), typ,
                                 [daten](std::size_t versatz, std::size_t laenge, httplib::DataSink& senke) {
                                     return senke.write(daten->data() + versatz, laenge);
                                 });
}

#pragma once
// A manifest entry whose body a scripted host serves: its size and digest are the body's.
#include <cstdint>
#include <string>

#include "ajutor/HttpScriptat.h"
#include "manifest/Manifest.h"
#include "sha256/Sha256.h"

namespace lansator::teste {

inline IntrareManifest ServesteIntrarea(HttpScriptat& http, const std::string& cale, const std::string& url,
                                        const std::string& corp) {
    IntrareManifest intrare;
    intrare.cale = cale;
    intrare.url = url;
    intrare.octeti = static_cast<std::int64_t>(corp.size());
    intrare.sha256 = Sha256Text(corp);
    http.Serveste(url, corp);
    return intrare;
}

}  // namespace lansator::teste

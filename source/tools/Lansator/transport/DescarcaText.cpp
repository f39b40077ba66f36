/*
 * Appends the body from offset 0 to text block by block; Get succeeds for any status, so the
 * status and an empty body are checked afterwards.
 */
#include "transport/IHttp.h"

namespace lansator {

bool DescarcaText(IHttp& http, const std::string& url, std::string& text) {
    constexpr std::size_t kLimita = 262144;
    text.clear();
    int cod = 0;
    long long lungime = -1;
    std::string eroare;
    const bool reusit = http.Get(
        url, 0,
        [&text](const char* date, unsigned marime) {
            text.append(date, marime);
            return text.size() < kLimita;
        },
        cod, lungime, eroare);
    return reusit && cod == 200 && !text.empty();
}

}  // namespace lansator

/*
 * Turns an event into one line of log text, and supplies a log that discards what it is given.
 * LinieJurnal first passes the event through FaraInterogari, then cuts it to the limit, then
 * blanks control characters, and only then puts the time and label in front. The length limit thus
 * applies to the event after its URLs are shortened, not to the whole line.
 */
#include "comun/Jurnal.h"

#include <cstdio>

namespace lansator {
namespace {

class JurnalGol : public IJurnal {
public:
    void Scrie(const std::string&) noexcept override {}
};

bool IncepeCu(const std::string& text, std::size_t pozitie, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (pozitie + i >= text.size()) return false;
        const char c = text[pozitie + i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
    }
    return true;
}

bool SfarsitDeUrl(char c) {
    return c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '<' || c == '>' ||
           static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

IJurnal& JurnalNul() {
    static JurnalGol jurnal;
    return jurnal;
}

std::string FaraInterogari(const std::string& text) {
    std::string rezultat;
    rezultat.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IncepeCu(text, i, "http://") && !IncepeCu(text, i, "https://")) {
            rezultat += text[i++];
            continue;
        }
        bool inInterogare = false;
        for (; i < text.size() && !SfarsitDeUrl(text[i]); ++i) {
            inInterogare = inInterogare || text[i] == '?' || text[i] == '#';
            if (!inInterogare) rezultat += text[i];
        }
    }
    return rezultat;
}

std::string LinieJurnal(const MomentUtc& moment, const std::string& eticheta, const std::string& eveniment) {
    std::string curat = FaraInterogari(eveniment);
    if (curat.size() > kLungimeMaximaEveniment) {
        // The index of the first byte dropped. With a two-byte character at 2047 and 2048, byte
        // 2048 is a continuation byte, so the cut moves back to 2047 and the whole character goes.
        std::size_t taietura = kLungimeMaximaEveniment;
        // Never half a character: back up over UTF-8 continuation bytes.
        while (taietura > 0 && (static_cast<unsigned char>(curat[taietura]) & 0xC0) == 0x80) --taietura;
        curat.resize(taietura);
    }
    for (char& c : curat) {
        // The cast keeps UTF-8 bytes from 0x80 up out of this test; as a signed char they would be
        // negative and turn into spaces.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    char timp[40];
    std::snprintf(timp, sizeof(timp), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", moment.an, moment.luna, moment.zi,
                  moment.ora, moment.minut, moment.secunda, moment.milisecunda);
    return std::string(timp) + " [" + eticheta + "] " + curat + "\n";
}

}  // namespace lansator

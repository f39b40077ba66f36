#include "transport/PartiUrl.h"

#include <gtest/gtest.h>

namespace lansator {
namespace {

struct CazUrl {
    const char* url;
    bool valid;
    bool https;
    const char* gazda;
    int port;
    const char* resursa;
};

TEST(PartiUrl, DescompuneUrlCaInTabel) {
    const CazUrl cazuri[] = {
        {"https://update.tavorin2.ro/date/manifest.json", true, true, "update.tavorin2.ro", 443, "/date/manifest.json"},
        {"http://203.0.113.10/date/a b.pak?v=2", true, false, "203.0.113.10", 80, "/date/a b.pak?v=2"},
        {"http://gazda.ro", true, false, "gazda.ro", 80, "/"},
        {"https://gazda.ro/", true, true, "gazda.ro", 443, "/"},
        {"http://127.0.0.1:8081/date/x", true, false, "127.0.0.1", 8081, "/date/x"},
        {"https://gazda.ro:65535", true, true, "gazda.ro", 65535, "/"},
        {"http://gazda.ro/a:b//c", true, false, "gazda.ro", 80, "/a:b//c"},
        {"HTTPS://gazda.ro/a", false, false, "", 0, ""},
        {"Http://gazda.ro/a", false, false, "", 0, ""},
        {"ftp://gazda.ro/a", false, false, "", 0, ""},
        {"gazda.ro/a", false, false, "", 0, ""},
        {"", false, false, "", 0, ""},
        {"http://", false, false, "", 0, ""},
        {"https://", false, false, "", 0, ""},
        {"http:///a", false, false, "", 0, ""},
        {"http://:80/a", false, false, "", 0, ""},
        {"http://gazda.ro:/a", false, false, "", 0, ""},
        {"http://gazda.ro:0/a", false, false, "", 0, ""},
        {"http://gazda.ro:65536/a", false, false, "", 0, ""},
        {"http://gazda.ro:8a/a", false, false, "", 0, ""},
        {"http://gazda.ro:-1/a", false, false, "", 0, ""},
    };
    for (const CazUrl& caz : cazuri) {
        SCOPED_TRACE(caz.url);
        PartiUrl parti;
        ASSERT_EQ(DescompuneUrl(caz.url, parti), caz.valid);
        // What parti holds after a rejected URL is not checked, so the remaining columns of those
        // rows are only placeholders.
        if (!caz.valid) continue;
        EXPECT_EQ(parti.https, caz.https);
        EXPECT_EQ(parti.gazda, caz.gazda);
        EXPECT_EQ(parti.port, caz.port);
        EXPECT_EQ(parti.resursa, caz.resursa);
    }
}

}  // namespace
}  // namespace lansator

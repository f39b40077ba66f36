#pragma once
// Window states for the panel tests, the pictures and the frame benchmark.
#include "prezentare/StareAfisata.h"

// A download in progress: file, sizes, speed, time left, four channels, three news items.
StareAfisata StareDescarcare(int limba);
// Up to date and ready to play.
StareAfisata StareGata(int limba);
// Offline: the update host cannot be reached, the installation is complete.
StareAfisata StareFaraConexiune(int limba);
// Failed: a file could not be brought, with a long path as the detail.
StareAfisata StareEroareFisier(int limba);
// Failed: a downloaded file's digest did not match.
StareAfisata StareEroareDigest(int limba);
// Failed before the first request: the game folder's disk has too little free space.
StareAfisata StareEroareSpatiu(int limba);
// The download of StareDescarcare, paused.
StareAfisata StarePauza(int limba);

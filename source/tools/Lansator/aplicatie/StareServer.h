#pragma once
// The server status and news feed: two small documents of the update host, polled once a
// minute and published into the shared state.
#include <windows.h>

#include "transport/IHttp.h"

// Channels kept from the status document: more would push the server panel and its link
// buttons over the PLAY button, whose clicks they would then take.
inline constexpr std::size_t kCanaleMaxime = 10;
// News items kept from the news document.
inline constexpr std::size_t kStiriMaxime = 6;

// One poll of both documents with the given client; publishes what it could read.
void InterogheazaServerul(lansator::IHttp& http);

// Thread routine: polls at once and then every 60 s, until iesireProgram is cancelled.
DWORD WINAPI FirStareServer(LPVOID);

#pragma once

// Ids of the launcher's embedded resources. The resource compiler reads this file too, so the
// ids are plain macros; C++ code uses the enumeration below.
#define RESURSA_ICOANA 1
#define RESURSA_MANIFEST_APLICATIE 1
#define RESURSA_FUNDAL 201
#define RESURSA_SIGLA 202
#define RESURSA_FONT_CINZEL_DECORATIVE 210
#define RESURSA_FONT_SPECTRAL 211
#define RESURSA_FONT_SPECTRAL_SEMIBOLD 212
#define RESURSA_FONT_CINZEL 213

#ifndef RC_INVOKED
// The icon is an icon group (RT_GROUP_ICON); the images and fonts are RT_RCDATA. The manifest
// is read by the system only.
enum IdResursa : int {
  ResursaIcoana = RESURSA_ICOANA,
  ResursaFundal = RESURSA_FUNDAL,  // JPEG 2000 x 1240, baseline, 3 components
  ResursaSigla = RESURSA_SIGLA,    // PNG 912 x 410, 8-bit RGBA
  ResursaFontCinzelDecorative = RESURSA_FONT_CINZEL_DECORATIVE,
  ResursaFontSpectral = RESURSA_FONT_SPECTRAL,
  ResursaFontSpectralSemiBold = RESURSA_FONT_SPECTRAL_SEMIBOLD,
  ResursaFontCinzel = RESURSA_FONT_CINZEL,
};
#endif

#pragma once
// Exit codes of the publicare program; operators' scripts rely on them.

namespace publicare {

enum CodIesire : int {
    Succes = 0,
    Diferente = 1,         // check: the folder differs from the manifest, or entries are dropped
    ArgumenteGresite = 2,  // unknown command or option, missing value
    DosarIlizibil = 3,     // the release folder cannot be read
    AnteriorInvalid = 4,   // the previous manifest is unreadable or invalid
    ReguliGresite = 5,     // the rules file is unreadable or has a bad line
    CaiRefuzate = 6,       // the release holds names the launcher would drop, or bad links
    ScriereEsuata = 7,     // a file cannot be hashed or the manifest cannot be written
    ManifestInvalid = 8,   // check, sign: the manifest is unreadable (check: or the launcher rejects it)
    CheieInvalida = 9,     // a key file is missing, unreadable or not a P-256 key; key: it cannot be made
    SemnaturaGresita = 10,  // check: the manifest's signature is missing or not by the given key
    NumarNesigur = 11,      // generate: no previous manifest and no --prima-lansare, or a serial not above the previous
};

}  // namespace publicare

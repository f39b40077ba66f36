/*
 * Holds each manifest's serial against the last one accepted from the same update host. The base
 * URL is reduced to a key, which picks the record in the state that gives the lowest serial
 * allowed. Acceptance runs the refusal check first and changes the state only once it passes, so a
 * refused manifest leaves no trace there.
 */
#include "manifest/NumarManifest.h"

#include "comun/Text.h"
#include "sha256/Sha256.h"
#include "transport/PartiUrl.h"

namespace lansator {

std::string GazdaNumarului(const std::string& urlBaza) {
    PartiUrl parti;
    if (!DescompuneUrl(urlBaza, parti)) return "";
    // Https on port 443 and http on port 80 both give "host"; https on 8443 gives "host:8443".
    const std::uint16_t implicit = parti.https ? 443 : 80;
    const std::string gazda = LaLitereMici(parti.gazda);
    return parti.port == implicit ? gazda : gazda + ":" + std::to_string(parti.port);
}

DetaliuEroare RefuzulNumarului(const Manifest& manifest, const std::string& digest, const std::string& gazda,
                             const StareLocala& stare) {
    const auto inregistrat = stare.numerePeGazda.find(gazda);
    const bool areInregistrare = inregistrat != stare.numerePeGazda.end();
    // With 12 on record, 11 is refused and 12 goes on to the digest comparison.
    const std::int64_t prag = areInregistrare ? inregistrat->second.numar : stare.numarManifest;
    if (manifest.numar < prag) return Detaliu(CodDetaliu::ManifestMaiVechi);
    // Two manifests under one serial: one of them was never meant to be served, or is a replay
    // of a manifest that an operator regenerated.
    if (areInregistrare && manifest.numar != 0 && manifest.numar == prag && !inregistrat->second.sha256.empty() &&
        !EgalFaraMajuscule(inregistrat->second.sha256, digest))
        return Detaliu(CodDetaliu::ManifestDiferit);
    return DetaliuEroare();
}

AcceptareNumar AcceptaNumarulManifestului(const Manifest& manifest, const std::string& text, const std::string& gazda,
                                          StareLocala& stare) {
    AcceptareNumar rezultat;
    const std::string digest = Sha256Text(text);
    rezultat.eroare = RefuzulNumarului(manifest, digest, gazda, stare);
    if (!rezultat.eroare.Gol()) return rezultat;
    // Another host's higher serial only adds a note, and the first one found is enough.
    for (const auto& [alta, numar] : stare.numerePeGazda) {
        if (alta != gazda && numar.numar > manifest.numar) {
            rezultat.nota = "numarul " + std::to_string(manifest.numar) + " de la " + gazda + " e sub " +
                            std::to_string(numar.numar) + " de la " + alta +
                            ": numerele manifestelor se tin pentru fiecare gazda de actualizare";
            break;
        }
    }
    // An equal serial whose record had no digest gains one here, so later runs can compare it.
    stare.numerePeGazda[gazda] = NumarAcceptat{manifest.numar, digest};
    stare.numarRulare = manifest.numar;
    rezultat.acceptat = true;
    return rezultat;
}

}  // namespace lansator

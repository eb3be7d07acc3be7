/*
 * Builds the concordance window's output from a base. ContexteOccurrence cuts the left and right
 * contexts of a position, LigneHtml and LigneXml escape and wrap them, and the page functions
 * frame the lines between EnteteHtml and FinHtml. Concordance holds the deduplicated positions;
 * Trie reorders them and then reruns Regroupe with the stored partition, so Lignes follows the
 * latest order and grouping. EcritLignes walks a range of those lines and adds a part heading
 * where the part changes, which lets PageConcordance write every line and PageEcran one screenful.
 * FragmentXml reads Occurrences instead, so it ignores the grouping.
 */
#include "windows/concordance/pages.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "services/affichage.h"
#include "services/utilitaires.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <set>

namespace talmer {

namespace {

// Lead bytes of the double-byte code pages.
bool octetDeTete(std::string_view codePage, unsigned char c)
{
    // Code page 932 has two lead-byte ranges; every other code page tested here uses the single
    // range 0x81–0xFE.
    if (codePage == "932")
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    return c >= 0x81 && c <= 0xFE;
}

std::string depuisFrancais(const char *texte)
{
    // Passes a UTF-8 literal through EnCodePageHtml; NoteTri uses it for its accented words.
    return EnCodePageHtml(QString::fromUtf8(texte));
}

} // namespace

bool CodePageDoubleOctet(std::string_view codePage)
{
    return codePage == "932" || codePage == "936" || codePage == "949" || codePage == "950";
}

Contexte ContexteOccurrence(const charg1 &base, std::int32_t p0, std::int32_t n, std::string_view codePage)
{
    Contexte c;
    // A negative n counts as 0, which leaves both contexts empty.
    const std::size_t longueur = static_cast<std::size_t>(std::max(n, 0));
    if (const char *pole = base.RetourneGraphieAtPos(p0, false))
        c.pole = pole;

    // Left: the spellings before the position, nearest first, until they make N bytes.
    std::vector<const char *> avant;
    std::size_t taille = 0;
    // Each kept spelling counts its length plus one for the blank written before it. The loop
    // stops once the total reaches N, so the farthest spelling may overshoot; the cut below trims
    // it. Null or empty spellings are skipped without counting.
    for (std::int32_t p = p0 - 1; taille < longueur && p >= 0; --p) {
        const char *g = base.RetourneGraphieAtPos(p, true);
        if (g && *g) {
            avant.push_back(g);
            taille += 1 + std::strlen(g);
        }
    }
    std::string gauche;
    gauche.reserve(taille);
    // Reversed back into text order, each spelling preceded by a blank. For example, with N = 6
    // and "le chat" before the pole, gauche is " le chat" (8 bytes), and the cut of 2 leaves "e
    // chat".
    for (auto it = avant.rbegin(); it != avant.rend(); ++it) {
        gauche += ' ';
        gauche += *it;
    }
    if (gauche.size() > longueur) {
        std::size_t debut = gauche.size() - longueur;
        if (CodePageDoubleOctet(codePage)) {
            // The context begins on a character (a blank), so walking from there finds where each
            // character starts; the cut moves forward to the first start at or after it.
            std::size_t i = 0;
            // Because && binds tighter than ?:, a lead byte steps 2 only when a second byte
            // exists. The walk ends at debut, or at debut + 1 when a two-byte character straddles
            // the cut, so the result can be one byte short of N.
            while (i < debut)
                i += octetDeTete(codePage, static_cast<unsigned char>(gauche[i])) && i + 1 < gauche.size() ? 2 : 1;
            debut = i;
        }
        gauche.erase(0, debut);
    }
    // Short contexts get blanks in front, so gauche is exactly N bytes and the poles line up. This
    // covers text near the start and the one-byte loss of a character-boundary cut.
    if (gauche.size() < longueur)
        gauche.insert(0, longueur - gauche.size(), ' ');
    c.gauche = std::move(gauche);

    // Right: whole spellings, each followed by a blank, until they make N bytes or more.
    const std::int32_t nbitem = base.Nbitem();
    // Stops only once droite reaches N, so it can exceed N by up to one spelling plus its blank.
    // It is never cut.
    for (std::int32_t p = p0 + 1; c.droite.size() < longueur && p < nbitem; ++p) {
        const char *g = base.RetourneGraphieAtPos(p, true);
        if (g && *g) {
            c.droite += g;
            c.droite += ' ';
        }
    }
    return c;
}

std::string LigneHtml(const Contexte &c)
{
    return EchappeTexte(c.gauche) + "&nbsp;<span class=\"tgenstyle\">" + EchappeTexte(c.pole) + "</span>&nbsp;"
           + EchappeTexte(c.droite) + "\n";
}

std::string LigneXml(const Contexte &c)
{
    // Both contexts use the same <contexte> element; only their position around <pole> tells left
    // from right.
    return "<ligContConcordance><contexte>" + EchappeTexte(c.gauche) + "</contexte><pole>" + EchappeTexte(c.pole)
           + "</pole><contexte>" + EchappeTexte(c.droite) + "</contexte></ligContConcordance>\n";
}

std::string EnteteHtml(const Entete &e)
{
    std::string s = "<html>\n<head>\n";
    // charset, couleur and direction are inserted without escaping.
    s += "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=" + e.charset + "\" />";
    s += "<title>Concordance</title>\n</head>\n";
    s += "<style type=\"text/css\">\n.tgenstyle {font-weight: bold;\ncolor: " + e.couleur + ";}\n</style>";
    s += "<body bgcolor=\"#ffffff\" dir=\"" + e.direction + "\">\n";
    if (e.avecEntete) {
        s += "<center><h3>" + e.titreFenetre + "</h3></center><br>";
        s += "<table width=100% align=\"center\" border=\"1\"><td>Corpus : " + NomDeFichierTexteHtml(e.nomBase) +
             "</td>\n";
        s += "<td>Date : " + e.date + "</td>\n";
        // The partition cell appears only when a grouping key is set.
        if (!e.partition.empty())
            s += "<td>Partition = " + EchappeTexte(e.partition) + "</td>\n";
        s += "</table>";
    }
    // The head leaves <pre><font> open; FinHtml closes both, so every EnteteHtml needs a FinHtml
    // after the lines.
    s += "<pre><font size=2>";
    return s;
}

std::string FinHtml()
{
    return "</font></pre></body></html>";
}

std::string NoteTri(int sens)
{
    // Any negative sens reads as "avant", any positive one as "après", and zero as text order.
    const char *fin = sens < 0 ? "avant)" : sens > 0 ? "après)" : "ordre du texte)";
    return "<br> (tri " + depuisFrancais(fin) + "<br><br>\n";
}

Concordance::Concordance(const charg1 &base, const std::vector<std::int32_t> &positions)
    : base_(base), occurrences_(positions)
{
    // Duplicates are adjacent only after sorting, so sort must precede unique. The concordance
    // starts in text order with sens_ 0.
    std::sort(occurrences_.begin(), occurrences_.end());
    occurrences_.erase(std::unique(occurrences_.begin(), occurrences_.end()), occurrences_.end());
    // Starts ungrouped, with one line per occurrence and part -1.
    Regroupe(nullptr);
}

void Concordance::Trie(int sens)
{
    // Clamps sens so that NoteTri and TriCont only ever see -1, 0 or +1.
    sens_ = sens < 0 ? -1 : sens > 0 ? 1 : 0;
    if (sens_ == 0)
        std::sort(occurrences_.begin(), occurrences_.end());
    else
        base_.TriCont(occurrences_.data(), NbOccurrences(), sens_, base_.Nbform() - 1, std::set<std::int32_t>{});
    // Regrouping with the stored partition rebuilds lignes_ in the new order; without it, the
    // shown lines would keep the old order.
    Regroupe(partition_);
}

void Concordance::Regroupe(const Partition *partition)
{
    partition_ = partition;
    lignes_.clear();
    parPartie_.clear();
    // Without a partition, parPartie_ stays empty, so NbDansPartie returns 0 for every k.
    if (!partition) {
        lignes_.reserve(occurrences_.size());
        for (std::int32_t p : occurrences_)
            lignes_.push_back({p, -1});
        return;
    }
    const std::int32_t nbParties = partition->NbParties();
    parPartie_.assign(static_cast<std::size_t>(std::max(nbParties, 0)), 0);
    std::vector<std::int32_t> parties(occurrences_.size());
    for (std::size_t i = 0; i < occurrences_.size(); ++i) {
        const std::int32_t k = partition->PartieDePosition(occurrences_[i]);
        // A part number out of range becomes -1, and that occurrence is left out of lignes_.
        parties[i] = k >= 0 && k < nbParties ? k : -1;
        if (parties[i] >= 0)
            ++parPartie_[static_cast<std::size_t>(parties[i])];
    }
    // Part by part, each in the current order (a stable bucket pass).
    std::vector<std::size_t> debut(parPartie_.size() + 1, 0);
    for (std::size_t k = 0; k < parPartie_.size(); ++k)
        debut[k + 1] = debut[k] + static_cast<std::size_t>(parPartie_[k]);
    lignes_.resize(debut.back());
    for (std::size_t i = 0; i < occurrences_.size(); ++i)
        if (parties[i] >= 0)
            lignes_[debut[static_cast<std::size_t>(parties[i])]++] = {occurrences_[i], parties[i]};
}

std::int32_t Concordance::NbDansPartie(std::int32_t k) const
{
    // Any k out of range gives 0, as does every k without a partition.
    if (k < 0 || static_cast<std::size_t>(k) >= parPartie_.size())
        return 0;
    return parPartie_[static_cast<std::size_t>(k)];
}

void EcritLignes(std::string &sortie, const charg1 &base, const Concordance &c, std::size_t debut, std::size_t fin,
                 std::int32_t longueur, std::string_view codePage)
{
    const std::vector<Concordance::Ligne> &lignes = c.Lignes();
    // fin is clamped to the line count, and a debut at or past it writes nothing.
    fin = std::min(fin, lignes.size());
    for (std::size_t i = debut; i < fin; ++i) {
        const Concordance::Ligne &l = lignes[i];
        // A heading is also written at the range's start, so a screen page that begins inside a
        // part repeats the heading. The count is the part's full total, not the lines in the
        // range. Groupement is set whenever partie >= 0, because only Regroupe with a partition
        // assigns parts.
        if (l.partie >= 0 && (i == debut || lignes[i - 1].partie != l.partie)) {
            const char *nom = c.Groupement()->NomPartie(l.partie);
            sortie += "\n<br><b>Partie : " + EchappeTexte(nom ? nom : "") + ", Nombre de contextes : "
                      + std::to_string(c.NbDansPartie(l.partie)) + "</b><br>\n";
        }
        sortie += LigneHtml(ContexteOccurrence(base, l.position, longueur, codePage));
    }
}

std::string PageConcordance(const charg1 &base, const Concordance &c, const Entete &e, std::string_view titre,
                            std::int32_t longueur, std::string_view codePage)
{
    std::string page = EnteteHtml(e);
    // Only a capacity estimate of two contexts plus 64 bytes of markup per line; the page can grow
    // past it.
    page.reserve(page.size() + c.Lignes().size() * (2 * static_cast<std::size_t>(longueur) + 64));
    page += titre;
    if (e.avecEntete)
        page += NoteTri(c.Sens());
    EcritLignes(page, base, c, 0, c.Lignes().size(), longueur, codePage);
    page += FinHtml();
    return page;
}

std::int32_t NbPagesEcran(const Concordance &c, std::int32_t lignesParPage)
{
    const std::size_t n = c.Lignes().size();
    const std::size_t par = static_cast<std::size_t>(std::max(lignesParPage, 1));
    // Rounds up, so 25 lines at 10 per page make 3 pages. An empty concordance still counts as one
    // page, and lignesParPage below 1 counts as 1.
    return n == 0 ? 1 : static_cast<std::int32_t>((n + par - 1) / par);
}

std::string PageEcran(const charg1 &base, const Concordance &c, const Entete &e, std::int32_t k,
                      std::int32_t lignesParPage, std::int32_t longueur, std::string_view codePage)
{
    const std::size_t par = static_cast<std::size_t>(std::max(lignesParPage, 1));
    // A negative k gives page 0. A k past the last page gives a head and end with no lines.
    const std::size_t debut = static_cast<std::size_t>(std::max(k, 0)) * par;
    std::string page = EnteteHtml(e);
    page.reserve(page.size() + par * (2 * static_cast<std::size_t>(longueur) + 64));
    EcritLignes(page, base, c, debut, debut + par, longueur, codePage);
    page += FinHtml();
    return page;
}

std::string FragmentXml(const charg1 &base, const Concordance &c, std::int32_t longueur, std::string_view codePage)
{
    std::string xml = "<documentation>\n<concordance>\n";
    xml.reserve(xml.size() + c.Occurrences().size() * (2 * static_cast<std::size_t>(longueur) + 96));
    // Follows the current sort but not the partition, so it also includes occurrences that the
    // grouping left out.
    for (std::int32_t p : c.Occurrences())
        xml += LigneXml(ContexteOccurrence(base, p, longueur, codePage));
    xml += "</concordance>\n</documentation>\n";
    return xml;
}

} // namespace talmer

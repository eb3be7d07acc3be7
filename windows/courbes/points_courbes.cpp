/*
 * Computes the curves window's points from a base and its partition. One curve pairs each
 * frequency F with the number of forms of frequency at least F in the chosen parts. Two growth
 * curves walk positions in text order through a Marcheur, which advances x at each word occurrence
 * and records a point each time a not-yet-seen form is marked; Termine then adds the final point.
 * PartiesChoisies treats an empty part selection as every part, and NomsJoints names the result.
 * Eclaircit thins a long point list per screen column, and PasGraduations picks a tick step.
 */
#include "windows/courbes/points_courbes.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "engine/selection.h"

#include <algorithm>
#include <cmath>

namespace talmer {

namespace {

// The parts a curve covers: those selected, or every part when none is.
std::vector<std::int32_t> PartiesChoisies(const Partition &partition, bool *aucuneSelectionnee = nullptr)
{
    std::vector<std::int32_t> parties;
    for (std::int32_t k = 0; k < partition.NbParties(); ++k)
        if (partition.EstSelectionnee(k))
            parties.push_back(k);
    // Reports whether the selection was empty before every part is filled in;
    // CourbeAccroissementPartition uses this to title the curve.
    if (aucuneSelectionnee)
        *aucuneSelectionnee = parties.empty();
    if (parties.empty())
        for (std::int32_t k = 0; k < partition.NbParties(); ++k)
            parties.push_back(k);
    return parties;
}

std::string NomsJoints(const Partition &partition, const std::vector<std::int32_t> &parties)
{
    std::string titre;
    for (std::int32_t k : parties) {
        if (!titre.empty())
            titre += ", ";
        titre += partition.NomPartie(k);
    }
    return titre;
}

// The walk of one growth curve over the text: `compte(p)` tells whether the word occurrence at
// p counts at all, `marque(p)` whether it may add a point.
class Marcheur {
public:
    // vues_ holds one flag per form; a negative Nbform gives an empty table.
    explicit Marcheur(const charg1 &base) : base_(base), vues_(static_cast<std::size_t>(std::max(0, base.Nbform())), 0) {}

    void Occurrence(std::int32_t forme, bool marque)
    {
        // x counts every occurrence passed, marked or not, so unmarked occurrences stretch the
        // axis without raising d.
        ++x_;
        if (!marque || vues_[static_cast<std::size_t>(forme)])
            return;
        // The point is recorded before d grows. For forms A B A, the points are (1,0) and (2,1),
        // and Termine adds (3,2).
        points_.push_back({x_, d_});
        vues_[static_cast<std::size_t>(forme)] = 1;
        ++d_;
    }
    // The form at position p when it is a word occurrence, else -1.
    std::int32_t Forme(std::int32_t p) const
    {
        const std::int32_t item = base_.Tnum(p);
        // Items outside 0..Nbform-1 give -1; callers skip them, so they never index vues_.
        return item >= 0 && item < base_.Nbform() ? item : -1;
    }
    std::vector<PointCourbe> Termine()
    {
        points_.push_back({x_, d_});
        // Moves points_ out, so each Marcheur serves one curve.
        return std::move(points_);
    }

private:
    const charg1 &base_;
    std::vector<char> vues_;
    std::vector<PointCourbe> points_;
    std::int32_t x_ = 0;
    std::int32_t d_ = 0;
};

} // namespace

Courbe CourbeZipf(const Partition &partition)
{
    Courbe courbe;
    const std::vector<std::int32_t> parties = PartiesChoisies(partition);
    courbe.titre = NomsJoints(partition, parties);
    // Without a base, the curve has a title but no points.
    const charg1 *base = partition.Base();
    if (!base)
        return courbe;

    const std::int32_t np = partition.NbParties();
    const TableCreuse &table = partition.Table();
    const std::int32_t nbform = base->Nbform();
    // The table needs a line for every form.
    if (np <= 0 || table.NbLignes() < nbform)
        return courbe;
    std::vector<char> choisie(static_cast<std::size_t>(np), 0);
    for (std::int32_t k : parties)
        choisie[static_cast<std::size_t>(k)] = 1;

    // Number of forms of each frequency in the chosen parts.
    std::vector<std::int32_t> nombre;
    for (std::int32_t f = 0; f < nbform; ++f) {
        std::int64_t frq = 0;
        for (const TableCreuse::Cellule &c : table.Ligne(f))
            if (choisie[static_cast<std::size_t>(c.colonne)])
                frq += c.valeur;
        if (frq <= 0)
            continue;
        // nombre grows to the highest frequency plus one; index 0 is never used.
        if (static_cast<std::size_t>(frq) >= nombre.size())
            nombre.resize(static_cast<std::size_t>(frq) + 1, 0);
        ++nombre[static_cast<std::size_t>(frq)];
    }
    // N(F), from the highest frequency down.
    std::int32_t cumul = 0;
    // Sums from the top: counts of 5, 2 and 1 for frequencies 1, 2 and 3 become 8, 3 and 1.
    // nombre[F] is then the number of forms of frequency at least F. Empty frequencies stay 0 and
    // give no point.
    for (std::size_t f = nombre.size(); f-- > 1;) {
        if (nombre[f] == 0)
            continue;
        cumul += nombre[f];
        nombre[f] = cumul;
    }
    for (std::size_t f = 1; f < nombre.size(); ++f)
        if (nombre[f] > 0)
            courbe.points.push_back({nombre[f], static_cast<std::int32_t>(f)});
    return courbe;
}

std::int32_t FrequenceMax(const Courbe &courbe)
{
    std::int32_t fmax = 0;
    for (const PointCourbe &p : courbe.points)
        fmax = std::max(fmax, p.y);
    // Returns 0 for a curve without points.
    return fmax;
}

Courbe CourbeAccroissementPartition(const charg1 &base, const Partition &partition)
{
    Courbe courbe;
    bool aucune = true;
    const std::vector<std::int32_t> parties = PartiesChoisies(partition, &aucune);
    // Every part starts retained; the set narrows only when some parts are selected.
    std::vector<char> retenue(static_cast<std::size_t>(std::max(0, partition.NbParties())), 1);
    if (aucune) {
        courbe.titre = "Corpus entier";
        courbe.titreDuProgramme = true;
    } else {
        courbe.titre = NomsJoints(partition, parties);
        std::fill(retenue.begin(), retenue.end(), 0);
        for (std::int32_t k : parties)
            retenue[static_cast<std::size_t>(k)] = 1;
    }
    auto partieRetenue = [&](std::int32_t k) {
        return k >= 0 && static_cast<std::size_t>(k) < retenue.size() && retenue[static_cast<std::size_t>(k)];
    };

    Marcheur marche(base);
    const std::int32_t nbitem = base.Nbitem();
    auto parcourt = [&](std::int32_t debut, std::int32_t fin) {
        for (std::int32_t p = std::max(0, debut); p < std::min(fin, nbitem); ++p) {
            const std::int32_t forme = marche.Forme(p);
            if (forme >= 0)
                marche.Occurrence(forme, true);
        }
    };
    const std::int32_t nbZones = partition.NbZones();
    // Without zones, or with fewer than nbZones + 1 boundaries, the whole text is walked.
    if (nbZones <= 0 || partition.Zones().size() < static_cast<std::size_t>(nbZones) + 1) {
        parcourt(0, nbitem);
    } else {
        // The text before the first marker always counts, whatever the first zone's part: the
        // curve starts from the beginning of the text. Then each zone of a chosen part up to the
        // next one's start, the last up to the closing record (the end of the text).
        parcourt(0, partition.ZoneNo(0).Debut);
        for (std::int32_t z = 0; z < nbZones; ++z)
            if (partieRetenue(partition.ZoneNo(z).Partie))
                parcourt(partition.ZoneNo(z).Debut, partition.ZoneNo(z + 1).Debut);
    }
    courbe.points = marche.Termine();
    return courbe;
}

bool CourbeAccroissementSelection(const charg1 &base, const Selection &selection, Courbe &courbe)
{
    const std::vector<char> masque = selection.MasqueItems();
    // A mask whose size differs from the item count gives false and leaves courbe untouched.
    if (masque.size() != static_cast<std::size_t>(std::max(0, base.Nbitem())))
        return false;
    courbe.titre = "Titre à définir";
    courbe.titreDuProgramme = true;
    const bool groupe = selection.EstGroupeFormes();
    Marcheur marche(base);
    for (std::int32_t p = 0; p < base.Nbitem(); ++p) {
        const std::int32_t forme = marche.Forme(p);
        if (forme < 0)
            continue;
        // Only a mask value of exactly 1 counts as inside.
        const bool dedans = masque[static_cast<std::size_t>(p)] == 1;
        // For a group of forms, every occurrence advances x but only those inside add points.
        // Otherwise only inside occurrences are walked, so x counts the selection alone.
        if (groupe)
            marche.Occurrence(forme, dedans);
        else if (dedans)
            marche.Occurrence(forme, true);
    }
    courbe.points = marche.Termine();
    return true;
}

std::vector<PointCourbe> Eclaircit(const std::vector<PointCourbe> &points, int colonnes, bool logX, std::size_t seuil)
{
    // Lists shorter than seuil, or a column count of 0 or less, come back unchanged.
    if (points.size() < seuil || colonnes <= 0)
        return points;
    // x is clamped to 1 before the log, so x = 0 lands where x = 1 does.
    auto abscisse = [logX](std::int32_t x) { return logX ? std::log(static_cast<double>(std::max(1, x))) : static_cast<double>(x); };
    double mini = abscisse(points.front().x), maxi = mini;
    for (const PointCourbe &p : points) {
        mini = std::min(mini, abscisse(p.x));
        maxi = std::max(maxi, abscisse(p.x));
    }
    const double largeur = maxi - mini;
    // When all abscissas are equal, the points come back unchanged.
    if (largeur <= 0)
        return points;
    auto colonne = [&](const PointCourbe &p) {
        // The largest abscissa would map to colonnes; the clamp puts it in the last column.
        return std::min(colonnes - 1, static_cast<int>((abscisse(p.x) - mini) / largeur * colonnes));
    };

    std::vector<PointCourbe> garde;
    std::size_t debut = 0;
    // Groups consecutive runs of one column. A column reached again later starts a new run.
    while (debut < points.size()) {
        const int c = colonne(points[debut]);
        std::size_t fin = debut + 1;
        while (fin < points.size() && colonne(points[fin]) == c)
            ++fin;
        // The first, lowest, highest and last points of the column, in their order.
        std::size_t bas = debut, haut = debut;
        for (std::size_t i = debut; i < fin; ++i) {
            if (points[i].y < points[bas].y)
                bas = i;
            if (points[i].y > points[haut].y)
                haut = i;
        }
        // Sorting the indices and skipping repeats keeps up to four points per run, in their
        // original order. precedent starts at points.size(), which no index equals.
        std::size_t indices[4] = {debut, bas, haut, fin - 1};
        std::sort(std::begin(indices), std::end(indices));
        std::size_t precedent = points.size();
        for (std::size_t i : indices) {
            if (i != precedent)
                garde.push_back(points[i]);
            precedent = i;
        }
        debut = fin;
    }
    return garde;
}

double PasGraduations(double maxi)
{
    // Returns the smallest of 1, 2 or 5 times a power of ten, from 1 up, for which five steps
    // cover maxi. For maxi 37, the steps 1, 2 and 5 cover only 5, 10 and 25, so 10 is chosen. The
    // step is never below 1.
    for (double puissance = 1;; puissance *= 10)
        for (double facteur : {1.0, 2.0, 5.0})
            if (maxi <= 5 * facteur * puissance)
                return facteur * puissance;
}

} // namespace talmer

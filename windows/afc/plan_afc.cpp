/*
 * Parses the analysis result texts and computes everything the factor plane draws or acts on,
 * without widgets. The texts are cut into lines and then fields, and each field is parsed with
 * std::from_chars, so numbers always use '.' whatever the locale. Any mismatch makes the whole
 * read return nothing, never a partial table. CadrePlan turns value ranges into pixel positions.
 * Each rectangle rule tests every label box against a rectangle with Rencontre, where box k stands
 * for part k of the Partition. The remaining functions format the status text, the factor table's
 * cells and the report block.
 */
#include "windows/afc/plan_afc.h"

#include "platform/core/champs.h"

#include "engine/fichiers.h"
#include "engine/partition.h"
#include "services/affichage.h"
#include "services/utilitaires.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace talmer {

namespace {

// The next line of `texte` from `pos` (without its CR LF or LF); false at the end.
bool LigneSuivante(std::string_view texte, std::size_t &pos, std::string_view &ligne)
{
    if (pos >= texte.size())
        return false;
    std::size_t fin = texte.find('\n', pos);
    if (fin == std::string_view::npos)
        fin = texte.size();
    ligne = texte.substr(pos, fin - pos);
    if (!ligne.empty() && ligne.back() == '\r')
        ligne.remove_suffix(1);
    // Without a final newline, fin is the size, so pos goes one past the end and the next call
    // returns false. A text ending in "\n" therefore yields no empty last line.
    pos = fin + 1;
    return true;
}

std::vector<std::string_view> Champs(std::string_view ligne)
{
    return ChampsSepares(ligne);
}

// A decimal number with '.' whatever the locale the workbench runs in.
std::optional<double> Nombre(std::string_view champ)
{
    // from_chars rejects a leading '+', so it is dropped here. "+-5" keeps its '+' and fails, and
    // so does a lone "+".
    if (champ.size() > 1 && champ.front() == '+' && champ[1] != '-')
        champ.remove_prefix(1);
    double v = 0;
    const auto [fin, erreur] = std::from_chars(champ.data(), champ.data() + champ.size(), v);
    // The whole field must be consumed, so "1.5x" fails. from_chars accepts "inf" and "nan", which
    // the finiteness test then refuses.
    if (erreur != std::errc() || fin != champ.data() + champ.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::int64_t> Entier(std::string_view champ)
{
    const std::optional<double> v = Nombre(champ);
    // Only whole values up to 1e9 in magnitude pass: "3.0" gives 3, while "2.5" and "2e9" give
    // nothing.
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e9)
        return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

// Blank lines are skipped between rows.
bool LigneNonVide(std::string_view texte, std::size_t &pos, std::vector<std::string_view> &champs)
{
    std::string_view ligne;
    while (LigneSuivante(texte, pos, ligne)) {
        // A line whose field list comes back empty is skipped like a blank one.
        champs = Champs(ligne);
        if (!champs.empty())
            return true;
    }
    return false;
}

int VersPixel(double v)
{
    // Far points stay far without leaving the range of an int.
    if (!(v > -1e8))
        v = -1e8;
    if (v > 1e8)
        v = 1e8;
    return static_cast<int>(v);
}

std::pair<double, double> Plage(const std::vector<double> &v)
{
    // An empty column gets the range -1..1, so the projection still divides by a nonzero width.
    if (v.empty())
        return {-1, 1};
    const auto [mini, maxi] = std::minmax_element(v.begin(), v.end());
    return {*mini, *maxi};
}

bool Contient(const QRect &r, const QPoint &p)
{
    // The point becomes a one-pixel rectangle, so a pointer on a box's edge counts as inside it.
    return Rencontre(r, QRect(p, p));
}

} // namespace

std::optional<ListePoints> LitFacteurs(std::string_view texte, std::int32_t nbParties)
{
    std::size_t pos = 0;
    std::vector<std::string_view> champs;
    // The first non-blank line holds the number of rows and F.
    if (!LigneNonVide(texte, pos, champs) || champs.size() < 2)
        return std::nullopt;
    const std::optional<std::int64_t> n = Entier(champs[0]), f = Entier(champs[1]);
    // The row count must equal the partition's part count. F is kept within 2..1000, which bounds
    // the 3F columns allocated next.
    if (!n || !f || *n != nbParties || *n < 1 || *f < 2 || *f > 1000)
        return std::nullopt;
    ListePoints points;
    points.nbPoints = static_cast<std::int32_t>(*n);
    points.nbFacteurs = static_cast<std::int32_t>(*f);
    const std::size_t nb = static_cast<std::size_t>(*n);
    points.colonnes.assign(static_cast<std::size_t>(3 * *f), std::vector<double>(nb, 0.0));
    points.masse.assign(nb, 0.0);
    points.distance.assign(nb, 0.0);
    points.type.assign(nb, ' ');
    std::vector<char> vue(nb, 0);
    // Each row holds the type, the identifier, the mass, the distance and then 3F values. For F =
    // 2 that is 10 fields; any extra fields are ignored.
    const std::size_t attendus = 4 + static_cast<std::size_t>(3 * *f);
    for (std::size_t ligne = 0; ligne < nb; ++ligne) {
        // The type field must be a single character, which is stored per row.
        if (!LigneNonVide(texte, pos, champs) || champs.size() < attendus || champs[0].size() != 1)
            return std::nullopt;
        // The row index is given by the identifier's leading digits.
        std::string_view id = champs[1];
        std::size_t chiffres = 0;
        // At most 9 leading digits are read, so the index cannot overflow. "12a" gives row 12, and
        // "a12" is refused.
        while (chiffres < id.size() && chiffres < 9 && id[chiffres] >= '0' && id[chiffres] <= '9')
            ++chiffres;
        if (chiffres == 0)
            return std::nullopt;
        std::size_t k = 0;
        std::from_chars(id.data(), id.data() + chiffres, k);
        // There are exactly nb rows and each must name a distinct index below nb, so every row is
        // filled once. No separate check for a missing row is needed.
        if (k >= nb || vue[k])
            return std::nullopt;
        vue[k] = 1;
        points.type[k] = champs[0][0];
        std::vector<double> valeurs;
        for (std::size_t c = 2; c < attendus; ++c) {
            const std::optional<double> v = Nombre(champs[c]);
            if (!v)
                return std::nullopt;
            valeurs.push_back(*v);
        }
        // values[0] is the mass, values[1] the distance, and values[2 + c] goes to column c.
        points.masse[k] = valeurs[0];
        points.distance[k] = valeurs[1];
        for (std::size_t c = 0; c < points.colonnes.size(); ++c)
            points.colonnes[c][k] = valeurs[2 + c];
    }
    return points;
}

std::optional<std::vector<double>> LitValeursPropres(std::string_view texte)
{
    std::size_t pos = 0;
    std::vector<std::string_view> tous, champs;
    // The fields of all lines are pooled, so the count and the values may be spread over lines in
    // any layout.
    while (LigneNonVide(texte, pos, champs))
        tous.insert(tous.end(), champs.begin(), champs.end());
    if (tous.empty())
        return std::nullopt;
    const std::optional<std::int64_t> n = Entier(tous[0]);
    // The count may not exceed the fields that follow it, and values beyond it are ignored. For
    // example, "3\n0.5 0.3\n0.2" gives three values.
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > tous.size() - 1)
        return std::nullopt;
    std::vector<double> valeurs;
    for (std::int64_t i = 1; i <= *n; ++i) {
        const std::optional<double> v = Nombre(tous[static_cast<std::size_t>(i)]);
        if (!v)
            return std::nullopt;
        valeurs.push_back(*v);
    }
    return valeurs;
}

std::optional<std::string> LitFichier(const std::string &chemin)
{
    std::string texte;
    if (!fichiers::LitTout(chemin.c_str(), texte))
        return std::nullopt;
    return texte;
}

CadrePlan CadrePlan::DesColonnes(const std::vector<double> &x, const std::vector<double> &y, double margeX)
{
    CadrePlan cadre;
    cadre.FixeX(x);
    cadre.FixeY(y);
    const auto [mini, maxi] = Plage(x);
    // The margin widens only the right side, and only when x has spread. For x in -2..3 with
    // margeX 0.5, xmax becomes 3.5. Equal values were already widened by FixeX.
    if (maxi > mini)
        cadre.xmax = maxi + margeX;
    return cadre;
}

void CadrePlan::FixeX(const std::vector<double> &x)
{
    std::tie(xmin, xmax) = Plage(x);
    // All x equal to 4 gives the range 3..5, which keeps EcranX from dividing by zero.
    if (!(xmax > xmin)) {
        xmin -= 1;
        xmax += 1;
    }
}

void CadrePlan::FixeY(const std::vector<double> &y)
{
    std::tie(ymin, ymax) = Plage(y);
    if (!(ymax > ymin)) {
        ymin -= 1;
        ymax += 1;
    }
}

int CadrePlan::EcranX(double x, int largeur) const
{
    // 30 pixels of the width are held back. With largeur 630 and a range of -1..1, x = 0 maps to
    // 300 and xmax maps to 600.
    return VersPixel(static_cast<double>(largeur - 30) * (x - xmin) / (xmax - xmin));
}

int CadrePlan::EcranY(double y, int hauteur) const
{
    // The axis is inverted so that ymax lands on row 0 at the top.
    return VersPixel(static_cast<double>(hauteur - 30) * (ymax - y) / (ymax - ymin));
}

std::vector<Graduation> Graduations(double mini, double maxi)
{
    std::vector<Graduation> g;
    bool longue = false;
    // The comparison is strict: with maxi exactly 100, the stroke at 100 is left out. Each side
    // stops at 100000 strokes, so a huge range cannot loop for long.
    for (double v = 50; v < maxi && g.size() < 100000; v += 50) {
        g.push_back({v, longue});
        longue = !longue;
    }
    longue = false;
    const std::size_t positifs = g.size();
    // Each side starts with a short stroke. For mini -120 and maxi 120: 50 short, 100 long, -50
    // short, -100 long.
    for (double v = -50; v > mini && g.size() - positifs < 100000; v -= 50) {
        g.push_back({v, longue});
        longue = !longue;
    }
    return g;
}

int BarresVisibles(double hauteurZone, int n, int hauteurBarre, double largeurBarre)
{
    if (n <= 0)
        return 0;
    if (!(hauteurZone > 0) || hauteurBarre <= 0 || !(largeurBarre > 0))
        return n;
    // Each of k rows is hauteurZone / k tall, its bar largeurBarre of that.
    const double tient = std::floor(hauteurZone * std::min(largeurBarre, 1.0) / hauteurBarre);
    return tient >= n ? n : std::max(1, static_cast<int>(tient));
}

FenetreValeurs FenetreHistogramme(int n, int visibles, int decalage)
{
    if (n <= 0)
        return {};
    // With n = 10, visibles 4 and decalage 9, the offset is clamped to 6, so values 6 to 9 show.
    visibles = std::clamp(visibles, 1, n);
    return {std::clamp(decalage, 0, n - visibles), visibles};
}

QRect BoiteEtiquette(const QPoint &coin, const QSize &taille, const QSize &surface)
{
    // On a surface 100 wide, a box 30 wide placed at x 85 moves to 70. A box 120 wide gives min
    // 85, -20, then max 0.
    const int x = std::max(0, std::min(coin.x(), surface.width() - taille.width()));
    const int y = std::max(0, std::min(coin.y(), surface.height() - taille.height()));
    return {QPoint(x, y), taille};
}

bool Rencontre(const QRect &boite, const QRect &r)
{
    const int gauche = boite.x(), haut = boite.y();
    // The last column of r is x + width - 1, while the box's reach is counted up to x + width.
    return gauche <= r.x() + r.width() - 1 && gauche + boite.width() >= r.x() && haut <= r.y() + r.height() - 1 &&
           haut + boite.height() >= r.y();
}

QRect RectangleOrdonne(const QPoint &a, const QPoint &b)
{
    // The two-corner QRect constructor includes both points, so a drag made from either corner
    // gives the same rectangle.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

std::string TexteEtiquette(const Partition &partition, std::int32_t k, bool noms)
{
    if (noms)
        return partition.NomPartie(k);
    return std::to_string(partition.CodePartie(k));
}

void SelectionneRect(Partition &partition, const std::vector<QRect> &boites, const QRect &rectangle, bool ajoute)
{
    const std::int32_t n = static_cast<std::int32_t>(boites.size());
    // The box index is the part index, so the clearing covers exactly the parts that have a box.
    if (!ajoute)
        for (std::int32_t k = 0; k < n; ++k)
            partition.Selectionne(k, false);
    for (std::int32_t k = 0; k < n; ++k)
        if (Rencontre(boites[static_cast<std::size_t>(k)], rectangle)) {
            // A part met by the rectangle is checked as well as selected.
            partition.Coche(k, true);
            partition.Selectionne(k, true);
        }
}

void BasculeActifsRect(Partition &partition, const std::vector<QRect> &boites, const QRect &rectangle)
{
    for (std::size_t k = 0; k < boites.size(); ++k)
        if (Rencontre(boites[k], rectangle)) {
            const auto i = static_cast<std::int32_t>(k);
            // Each part met is inverted once, whatever its state was.
            partition.Coche(i, !partition.EstCochee(i));
        }
}

void ColorieRect(Partition &partition, const std::vector<QRect> &boites, const QRect &rectangle,
                 std::int32_t couleur)
{
    for (std::size_t k = 0; k < boites.size(); ++k)
        if (Rencontre(boites[k], rectangle))
            partition.FixeCouleur(static_cast<std::int32_t>(k), couleur);
}

void SelectionneCouleur(Partition &partition, std::int32_t nbPoints, std::int32_t couleur)
{
    // Two passes: every selection among the first nbPoints parts is cleared, then the parts of
    // that colour are marked.
    for (std::int32_t k = 0; k < nbPoints; ++k)
        partition.Selectionne(k, false);
    for (std::int32_t k = 0; k < nbPoints; ++k)
        if (partition.Couleur(k) == couleur) {
            partition.Coche(k, true);
            partition.Selectionne(k, true);
        }
}

QString NombreGeneral(double valeur)
{
    return QString::number(valeur, 'g', 15);
}

QString NombreFixe(double valeur, int decimales)
{
    return QString::number(valeur, 'f', decimales);
}

QString TexteStatut(const std::vector<QRect> &boites, const std::vector<QString> &etiquettes,
                    const std::vector<double> &x, const std::vector<double> &y, int facteurX, int facteurY,
                    const QPoint &p)
{
    QString texte;
    // The shortest of the four vectors bounds the loop, so a short label or value list cannot be
    // read past its end.
    const std::size_t n = std::min({boites.size(), etiquettes.size(), x.size(), y.size()});
    for (std::size_t k = 0; k < n; ++k) {
        if (!Contient(boites[k], p))
            continue;
        texte += etiquettes[k] + QStringLiteral(", F") + QString::number(facteurX + 1) + QLatin1Char('=') +
                 NombreGeneral(x[k]) + QStringLiteral(", F") + QString::number(facteurY + 1) + QLatin1Char('=') +
                 NombreGeneral(y[k]) + QStringLiteral("; ");
    }
    // Only the trailing space is removed. One box gives "12, F1=0.5, F2=-1.25;"; factors are shown
    // counted from 1.
    if (!texte.isEmpty())
        texte.chop(1);
    return texte;
}

QStringList EntetesFacteurs(std::int32_t nbFacteurs)
{
    QStringList entetes{QStringLiteral("Ident."), QStringLiteral("Masse"), QStringLiteral("Distance")};
    // The three blocks of F columns repeat the same captions. For F = 2: f1 f2 f1 f2 f1 f2.
    for (std::int32_t c = 0; c < 3 * nbFacteurs; ++c)
        entetes << QStringLiteral("f") + QString::number(c % nbFacteurs + 1);
    return entetes;
}

QString CelluleFacteurs(const ListePoints &points, std::int32_t ligne, std::int32_t colonne, const QString &etiquette)
{
    if (ligne < 0 || ligne >= points.nbPoints || colonne < 0 || colonne >= 3 + 3 * points.nbFacteurs)
        return {};
    const auto k = static_cast<std::size_t>(ligne);
    if (colonne == 0)
        return etiquette;
    if (colonne == 1)
        return NombreFixe(points.masse[k], 3);
    if (colonne == 2)
        return NombreFixe(points.distance[k], 3);
    const std::int32_t c = colonne - 3;
    // Coordinates and squared cosines with 2 decimals, contributions with 1.
    const int decimales = c / points.nbFacteurs == 1 ? 1 : 2;
    return NombreFixe(points.colonnes[static_cast<std::size_t>(c)][k], decimales);
}

int &CompteurImagesAFC()
{
    // A function-local static, created on first use and shared by every caller.
    static int compteur = 0;
    return compteur;
}

int ProchainNumeroImageAFC() { return ++CompteurImagesAFC(); }

QString BlocRapportAFC(const QString &titre, const std::string &base, const QDateTime &moment, const std::string &cle,
                       std::int32_t nbPoints)
{
    // The French locale is fixed, so day and month names stay French whatever the system language
    // is.
    const QLocale francais(QLocale::French, QLocale::France);
    const QString date = francais.toString(moment.date(), QStringLiteral("dddd d MMMM yyyy")) + QStringLiteral(" - ") +
                         moment.time().toString(QStringLiteral("hh:mm"));
    // The title, the base name and the key are escaped before they go into the HTML. The key is
    // escaped in the display code page and then converted to Unicode.
    return QStringLiteral("<CENTER><H3>") + EchappeTexte(titre) +
           QStringLiteral("</H3></CENTER><br><TABLE WIDTH=100% ALIGN=CENTER BORDER=1><TD>Corpus : ") +
           EchappeTexte(NomDeFichierEnUnicode(base)) + QStringLiteral("</TD>\n<TD>Date : ") + date +
           QStringLiteral("</TD>\n<TD>Partition = ") + EnUnicode(EchappeTexte(cle)) +
           QStringLiteral("</TD>\n</TABLE>Nombre de parties : ") + QString::number(nbPoints) +
           QStringLiteral("<br>\n<br>\n");
}

} // namespace talmer

/*
 * Builds an analysis report as a folder of HTML pages. AjouteElement records each element in three
 * parallel lists (file name, title, kind) and stores the element's index on its tree node; notes
 * are keyed by that same index. The constructor makes a temporary folder for each report, where
 * the element pages are expected. Genere copies those pages under destination/name/contenu, writes
 * an index.htm that lists the tree in order and a rapport.xml that gathers each element's XML
 * fragment, and sends every file through the safe write. The destructor removes the temporary
 * folder only once sauve_ or abandonne_ is set.
 */
#include "services/rapport.h"

#include "engine/charg1.h"
#include "platform/qt/ecriture_sure.h"

#include "services/affichage.h"
#include "services/jeu_affichage.h"
#include "services/translation.h"
#include "services/utilitaires.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QUrl>

#include <functional>

namespace {

// The report that RapportCourant returns; the destructor of the report it points to clears it.
Rapport *rapportCourant = nullptr;

// The report folder's name comes from the base's name, read from a file: keep it a single
// folder name whatever it holds.
QString nomDeDossierSur(QString nom)
{
    // Each separator, control character or DEL becomes '_': 'a/b' gives 'a_b'. A name of '..' gets
    // '_' and the creation time appended in the constructor, so it stays one ordinary folder name.
    for (QChar &c : nom)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return nom;
}

// A file name as it goes into a link: unchanged for plain ASCII names, percent-encoded (UTF-8,
// as the name lies on disk) otherwise, so the browser finds the file whatever the page's charset.
std::string lien(const QString &nomFichier)
{
    // Non-ASCII characters become UTF-8 percent escapes, so 'é.html' gives '%C3%A9.html';
    // characters outside the unreserved set, such as a space, are escaped as well (%20).
    return QUrl::toPercentEncoding(nomFichier).toStdString();
}

// What the tree shows of an HTML caption: its text, references resolved, markup dropped.
QString texteDeLegende(const QString &legende)
{
    return QTextDocumentFragment::fromHtml(legende).toPlainText();
}

bool lit(const QString &chemin, QByteArray &contenu, QStringList &erreurs)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        erreurs << Traduit("Impossible de lire «\u00A0%1\u00A0» : %2").arg(chemin, f.errorString());
        return false;
    }
    contenu = f.readAll();
    // A read can fail after a successful open, so the error state is checked again after readAll.
    if (f.error() != QFileDevice::NoError) {
        erreurs << Traduit("Impossible de lire «\u00A0%1\u00A0» : %2").arg(chemin, f.errorString());
        return false;
    }
    return true;
}

// Writes under a temporary name in the same folder, renamed when complete.
bool ecrit(const QString &chemin, const QByteArray &contenu, QStringList &erreurs)
{
    talmer::EchecEcriture echec;
    // On failure nothing is left at chemin, and the reason goes into erreurs through
    // MessageEcriture.
    const bool ok = talmer::EcritFichierSur(chemin, contenu, &echec);
    if (!ok)
        erreurs << MessageEcriture(echec);
    return ok;
}

bool copie(const QString &source, const QString &cible, QStringList &erreurs)
{
    // The whole source is read before anything is written, so a read failure leaves the target
    // untouched.
    QByteArray contenu;
    if (!lit(source, contenu, erreurs))
        return false;
    return ecrit(cible, contenu, erreurs);
}

QByteArray octets(const std::string &s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool nomDeFichierSimple(const QString &nom)
{
    // An empty name, '.', '..', separators and control characters are refused, so a name joined to
    // a report folder always names a file directly inside it.
    if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String(".."))
        return false;
    for (QChar c : nom)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

} // namespace

Rapport *RapportCourant() { return rapportCourant; }
void FixeRapportCourant(Rapport *rapport) { rapportCourant = rapport; }

void Rapport::InitArbreRapport(QStandardItemModel *arbre)
{
    if (!arbre)
        return;
    arbre->clear();
    auto *racine = new QStandardItem(Traduit("Elements du rapport"));
    racine->setData(1, RoleEtat);
    racine->setEditable(false);
    arbre->appendRow(racine);
}

Rapport::Rapport(QStandardItemModel *arbre, const charg1 *base, const CaracteristiquesBase &caracteristiques,
                 const QDateTime &creation)
    : base_(base), caracteristiques_(caracteristiques), arbre_(arbre)
{
    nom_ = nomDeDossierSur(NomDeFichierEnUnicode(caracteristiques_.NomBase)) + QLatin1Char('_') +
           creation.toString(QStringLiteral("yyyyMMdd-HHmmss"));

    // TEMP is used when it names an existing folder; otherwise Qt's temporary path is used.
    QString racineTemp = QString::fromLocal8Bit(qgetenv("TEMP"));
    if (racineTemp.isEmpty() || !QFileInfo(racineTemp).isDir())
        racineTemp = QDir::tempPath();
    QTemporaryDir dossier(racineTemp + QStringLiteral("/tam3-XXXXXX"));
    // Pages are written here between construction and Genere, so the folder must outlive this
    // object; the destructor decides when it goes.
    dossier.setAutoRemove(false);
    // When the folder could not be made, dossierTemporaire_ stays empty and the destructor removes
    // nothing.
    temporaireValide_ = dossier.isValid();
    if (temporaireValide_)
        dossierTemporaire_ = dossier.path() + QLatin1Char('/');
}

CaracteristiquesBase CaracteristiquesDe(const charg1 *base)
{
    CaracteristiquesBase c;
    if (!base)
        return c;
    c.NomBase = base->NomBase();
    c.Nbocc = base->Nbocc();
    c.Nbform = base->Nbform();
    c.Fmax = base->Fmax();
    c.Nhap = base->Nhap();
    return c;
}

Rapport::Rapport(QStandardItemModel *arbre, const charg1 *base, const QDateTime &creation)
    : Rapport(arbre, base, CaracteristiquesDe(base), creation)
{
}

Rapport::~Rapport()
{
    if (rapportCourant == this)
        rapportCourant = nullptr;
    if (temporaireValide_ && (sauve_ || abandonne_))
        QDir(dossierTemporaire_).removeRecursively();
}

QStandardItem *Rapport::racine() const
{
    if (!arbre_)
        return nullptr;
    // An empty model gets its root made on demand.
    if (arbre_->rowCount() == 0)
        InitArbreRapport(arbre_);
    return arbre_->item(0);
}

QStandardItem *Rapport::AjouteElement(const QString &caption, const QString &fichier, const QString &titre,
                                      GenreElement genre)
{
    if (!nomDeFichierSimple(fichier))
        return nullptr;
    // An image name must end in '.jpg' (lower case) with something before it: 'a.jpg' passes,
    // '.jpg' alone does not. Genere cuts those four characters to name the image's page.
    if (genre == GenreElement::Image && (!fichier.endsWith(QLatin1String(".jpg")) || fichier.size() <= 4))
        return nullptr;
    QStandardItem *parent = racine();
    if (!parent)
        return nullptr;

    // The element's number is its index in the three lists, which are appended together so they
    // keep the same length. The node stores that number under RoleElement.
    const int numero = static_cast<int>(fichiers_.size());
    fichiers_ << fichier;
    titres_ << titre;
    genres_.push_back(genre);

    // The tree shows the caption as plain text; the HTML caption is kept under RoleLegende for the
    // index page.
    auto *noeud = new QStandardItem(texteDeLegende(caption));
    noeud->setData(caption, RoleLegende);
    noeud->setData(numero, RoleElement);
    noeud->setData(1, RoleEtat);
    noeud->setEditable(false);
    parent->appendRow(noeud);
    // A new element makes the saved report out of date, so the temporary folder is kept at
    // destruction until the next successful Genere.
    sauve_ = false;
    return noeud;
}

void Rapport::FixeMemo(const MemoRapport &memo, QStandardItem *noeud)
{
    if (!noeud)
        return;
    const QVariant v = noeud->data(RoleElement);
    // A node without an element number stores its note under -1. RoleEtat 2 marks a node with a
    // note; 1 is what plain elements and the root get.
    memos_[v.isValid() ? v.toInt() : -1] = memo;
    noeud->setData(2, RoleEtat);
}

const MemoRapport *Rapport::Memo(const QStandardItem *noeud) const
{
    if (!noeud)
        return nullptr;
    const QVariant v = noeud->data(RoleElement);
    const auto it = memos_.find(v.isValid() ? v.toInt() : -1);
    return it == memos_.end() ? nullptr : &it->second;
}

std::string Rapport::Charset() const
{
    return JeuDAffichage().GetHtmlCharset();
}

std::string Rapport::Direction() const
{
    return JeuDAffichage().GetDirection();
}

bool Rapport::Genere(const QString &destination, QString *erreur)
{
    QStringList erreurs;
    // Every exit goes through fin, so *erreur receives all collected messages, one per line, and
    // an empty text on success.
    auto fin = [&](bool ok) {
        if (erreur)
            *erreur = erreurs.join(QLatin1Char('\n'));
        return ok;
    };
    if (destination.isEmpty()) {
        erreurs << Traduit("Aucun dossier de destination : le rapport n'est pas enregistré.");
        return fin(false);
    }

    QString dossier = destination;
    if (!dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    const QString r = dossier + nom_ + QLatin1Char('/');
    const QString contenu = r + QStringLiteral("contenu/");
    // Making contenu/ also makes the report folder r above it. A folder that cannot be made stops
    // Genere at once.
    for (const QString &d : {contenu, r + QStringLiteral("xml")}) {
        talmer::EchecEcriture echec;
        if (!talmer::CreeDossiers(d, &echec)) {
            erreurs << Traduit("Impossible de créer le dossier «\u00A0%1\u00A0» : %2").arg(echec.fichier, RaisonEcriture(echec));
            return fin(false);
        }
    }

    const std::string charset = Charset();
    // Page lines end in CR LF; the XML uses plain LF.
    const std::string ligne = "\r\n";
    // Both files declare the display set's charset, and the text that follows is converted to that
    // code page, so the declaration matches the bytes.
    std::string xml = "<?xml version=\"1.0\" encoding=\"" + charset + "\"?>\n<rapport>\n";
    std::string index;
    index += "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=" + charset + "\" />" + ligne;
    index += "<title>Rapport</title></head>" + ligne;
    index += "<body background=\"contenu/paper.gif\"" + ligne;
    index += "dir=\"" + Direction() + "\">" + ligne;
    index += "<table width=\"100%\" border=\"1\" cellpadding=\"5\" background=\"contenu/grille.gif\"><tr> "
             "<td colspan=\"2\"><img src=\"contenu/cube.gif\">&nbsp;&nbsp; Rapport d'analyse <br></table><br>" +
             ligne;
    index += "<table width=\"100%\" border=\"1\" cellpadding=\"5\" background=\"contenu/grille.gif\"><tr> "
             "<td colspan=\"2\"><img src=\"contenu/bulle.gif\">Principales carat&eacute;ristiques "
             "lexicom&eacute;triques" +
             ligne;
    index += "<tr><td><img src=\"contenu/bulle.gif\">Nombre des occurrences <td align=right>" +
             std::to_string(caracteristiques_.Nbocc) + ligne;
    index += "<tr><td><img src=\"contenu/bulle.gif\">Nombre des formes<td align=right>" +
             std::to_string(caracteristiques_.Nbform) + ligne;
    index += "<tr><td><img src=\"contenu/bulle.gif\">Fr&eacute;quence maximale<td align=right>" +
             std::to_string(caracteristiques_.Fmax) + ligne;
    index += "<tr><td><img src=\"contenu/bulle.gif\">Nombre des hapax<td align=right>" +
             std::to_string(caracteristiques_.Nhap) + ligne;
    index += "</table><br><br>" + ligne;

    // Decorations the pages point to. One that is missing beside the program is skipped: the
    // pages read without it.
    const QString images = DossierDecors();
    for (const char *decor : {"paper.gif", "bulle.gif", "cube.gif", "grille.gif"}) {
        const QString source = images + QLatin1String(decor);
        // A failed copy only adds to erreurs: the other files are still written, but Genere
        // returns false at the end.
        if (QFileInfo::exists(source))
            copie(source, contenu + QLatin1String(decor), erreurs);
    }

    index += "<ol>" + ligne;
    // Depth first, each node before its children, so the index follows tree order. The top items
    // are only walked, never listed, and nested elements share the same list.
    std::function<void(QStandardItem *)> parcours = [&](QStandardItem *noeud) {
        for (int i = 0; i < noeud->rowCount(); ++i) {
            QStandardItem *enfant = noeud->child(i);
            if (!enfant)
                continue;
            const QVariant v = enfant->data(RoleElement);
            const int k = v.isValid() ? v.toInt() : -1;
            // A child without a valid element number adds an error, but its own children are still
            // walked.
            if (k < 0 || k >= NbElements()) {
                erreurs << Traduit("Nœud du rapport sans élément : «\u00A0%1\u00A0».").arg(enfant->text());
            } else {
                const QString n = fichiers_[k];
                const QString s = dossierTemporaire_ + n;
                // A file missing from the temporary folder is skipped and its index line written
                // all the same; only what cannot be read or written fails the generation.
                std::string cible;
                if (QFileInfo::exists(s + QStringLiteral(".xml"))) {
                    QByteArray fragment;
                    // The fragment is appended byte for byte, with no conversion.
                    if (lit(s + QStringLiteral(".xml"), fragment, erreurs))
                        xml.append(fragment.constData(), static_cast<std::size_t>(fragment.size()));
                }
                if (genres_[static_cast<std::size_t>(k)] == GenreElement::Image) {
                    // 'carte.jpg' gives the page 'carte.html', which shows the title above the
                    // image; the index links to that page, not to the image itself.
                    const QString page = n.left(n.size() - 4) + QStringLiteral(".html");
                    if (QFileInfo::exists(s))
                        copie(s, contenu + n, erreurs);
                    const std::string pageImage = "<html>" + ligne + "<head><title>Image</title></head>" + ligne +
                                                  "<body bgcolor=#ffffff>" + ligne + EnCodePageHtml(titres_[k]) +
                                                  "<br>" + ligne + "<img src=\"" + lien(n) + "\">" + ligne +
                                                  "</body>" + ligne + "</html>";
                    ecrit(contenu + page, octets(pageImage), erreurs);
                    cible = "contenu/" + lien(page);
                } else {
                    const QString html = s + QStringLiteral(".html");
                    if (QFileInfo::exists(html))
                        copie(html, contenu + n + QStringLiteral(".html"), erreurs);
                    // For other kinds the page is the element's name plus '.html': 'tableau' gives
                    // 'tableau.html'. It is linked even when it is missing.
                    cible = "contenu/" + lien(n + QStringLiteral(".html"));
                }
                // Caption and note are HTML, written as they stand.
                const QVariant v = enfant->data(RoleLegende);
                // A caption under RoleLegende is taken as HTML and only gets references; a node
                // without one has its shown text escaped first.
                const std::string legende = v.isValid() ? EnCodePageHtml(v.toString()) : EnCodePageTexteHtml(enfant->text());
                std::string note;
                if (const auto it = memos_.find(k); it != memos_.end())
                    note = EnCodePageHtml(it->second.GetTexte());
                index += "<li><a href=\"" + cible + "\">" + legende + "</a>" + note + "</li>" + ligne;
            }
            parcours(enfant);
        }
    };
    if (arbre_)
        for (int i = 0; i < arbre_->rowCount(); ++i)
            if (QStandardItem *sommet = arbre_->item(i))
                parcours(sommet);
    index += "</ol>" + ligne;
    index += "</body></html>" + ligne;
    xml += "</rapport>";

    // A failed rapport.xml is only counted. destination_ is set whenever index.htm was written,
    // even if other files failed.
    ecrit(r + QStringLiteral("xml/rapport.xml"), octets(xml), erreurs);
    if (ecrit(r + QStringLiteral("index.htm"), octets(index), erreurs))
        destination_ = r;

    // Any message, including a failed decoration copy, gives false and leaves sauve_ unchanged, so
    // the temporary folder survives for another attempt.
    if (!erreurs.isEmpty())
        return fin(false);
    sauve_ = true;
    return fin(true);
}

QString Rapport::DossierDecors() const
{
    // An empty dossierDecors_ means the 'images' folder beside the program. The result always ends
    // in '/' so that a file name can be appended.
    QString dossier = dossierDecors_.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/images")
                                               : dossierDecors_;
    if (!dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    return dossier;
}

QString Rapport::DossierParDefaut(bool *repli)
{
    const QString programme = QCoreApplication::applicationDirPath();
    const QString aCote = programme + QStringLiteral("/RAPPORT");
    const QFileInfo infoACote(aCote);
    // An existing RAPPORT must be a writable folder; a missing one needs only a writable program
    // folder, where it would be made.
    const bool ecrivable = infoACote.exists() ? (infoACote.isDir() && infoACote.isWritable())
                                              : QFileInfo(programme).isWritable();
    if (repli)
        *repli = !ecrivable;
    if (ecrivable)
        return aCote;
    // Fallback: RAPPORT in the user's documents, or in the home folder when there is no documents
    // location; *repli tells the caller.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + QStringLiteral("/RAPPORT");
}

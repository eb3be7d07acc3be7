/*
 * Shows a dialog for sectioning a base: the user either shows a sectioning that is already
 * registered or builds a new one from chosen delimiters, and a numbered paragraph-map view is then
 * opened on it. The constructor fills one list with the base's delimiter entities and another with
 * the registry's sections for this base. BtnValideClick and AfficheSectionExistante both end in
 * accept() and store the view they showed in vueOuverte_. OuvreVueSection opens each new view,
 * sizes it, appends it to the entry's views and gives it a node in the navigator. CarteSections
 * runs the whole dialog modally.
 */
#include "windows/sections/fenchoixdelim.h"

#include "engine/charg1.h"
#include "engine/section.h"
#include "services/affichage.h"
#include "services/corpus_registry.h"
#include "services/dialogues.h"
#include "services/translation.h"
#include "shell/fennavig.h"
#include "shell/fenprinc.h"
#include "shell/zone_fenetres.h"
#include "windows/sections/fencarteparag.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace talmer {

namespace {

// Item data role: in the delimiter list it holds the entity number, and in the section list it
// holds the registry index of the section.
constexpr int RoleEntite = Qt::UserRole + 1;

// Walks the views from the back and skips pointers that went null when their window closed, so it
// returns the newest view still open; null when none is open.
QWidget *DerniereVue(const InfoSection &entree)
{
    for (auto it = entree.vues.rbegin(); it != entree.vues.rend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

// The same walk from the front, so it returns the oldest view still open.
QWidget *PremiereVue(const InfoSection &entree)
{
    for (const QPointer<QWidget> &v : entree.vues)
        if (v)
            return v.data();
    return nullptr;
}

// Only rejected is wired here; the caller connects accepted to its own slot, so that slot decides
// whether to accept() or leave the dialog open.
QDialogButtonBox *Boutons(QWidget *parent, const QString &ok, QDialog *dialogue)
{
    auto *b = new QDialogButtonBox(parent);
    b->addButton(ok, QDialogButtonBox::AcceptRole);
    b->addButton(Traduit("Annuler"), QDialogButtonBox::RejectRole);
    QObject::connect(b, &QDialogButtonBox::rejected, dialogue, &QDialog::reject);
    return b;
}

} // namespace

// The delimiters' spellings follow the fixed text in vector order, each preceded by a space: for
// two delimiters the text ends "délimiteur: " followed by " a b".
QString TexteNoeudSection(const charg1 &base, const std::vector<std::int32_t> &delimiteurs)
{
    QString texte = Traduit(" découpées d'après le délimiteur: ");
    for (std::int32_t d : delimiteurs)
        texte += QLatin1Char(' ') + EnUnicode(base.RetourneGraphie(d, false));
    return texte;
}

TFenCarteParag *OuvreVueSection(TFenPrinc &fenPrinc, charg1 &base, InfoSection &entree)
{
    // vues keeps null pointers for closed views, so numbers are never reused: after views 1 and 2,
    // with 1 closed, the next view is still n°3.
    const int k = static_cast<int>(entree.vues.size()) + 1;
    auto *carte = new TFenCarteParag(&fenPrinc, *entree.section, base);
    const QString texteNoeud = TexteNoeudSection(base, entree.delimiteurs);
    carte->setWindowTitle(Traduit("Sections ") + texteNoeud + Traduit(" - vue n°") + QString::number(k));
    carte->FixeVue(k);
    // When AjouteFenetre returns null, the sizing is skipped, but the view is still recorded and
    // still gets its navigator node.
    QMdiSubWindow *sous = fenPrinc.Zone().AjouteFenetre(carte);
    if (sous) {
        if (sous->isMaximized() || sous->isMinimized())
            sous->showNormal();
        // Width is the free width minus 5 (805 gives 800) when that is over 200; otherwise the
        // window keeps its width. Height is always 390.
        const int largeur = fenPrinc.LargeurLibre() - 5;
        sous->resize(largeur > 200 ? largeur : sous->width(), 390);
        QPoint coin = sous->pos();
        sous->move(std::max(coin.x(), 0), std::max(coin.y(), 0));
        // The area places a new window beside the others: one as wide as the free area would
        // then run off its right edge, caption and buttons out of sight.
        fenPrinc.Zone().GardeDansZoneMdi(sous);
    }
    entree.vues.emplace_back(carte);
    if (TFenNavig *navig = fenPrinc.FenNavig()) {
        // The view's node goes under the section's node only while that index still resolves to an
        // item; otherwise the view opens with no navigator entry.
        if (QStandardItem *noeud = navig->Modele()->itemFromIndex(entree.noeud))
            navig->AjouteNoeud(noeud, Traduit("Vue n°") + QString::number(k), 1, carte);
    }
    return carte;
}

TFenChoixDelim::TFenChoixDelim(TFenPrinc &fenPrinc, charg1 &base, QWidget *parent)
    : QDialog(parent), fenPrinc_(fenPrinc), base_(base)
{
    setWindowTitle(Traduit("Sections"));
    resize(331, 168);
    auto *colonne = new QVBoxLayout(this);
    pgC_ = new QTabWidget(this);
    colonne->addWidget(pgC_);

    auto *tsOld = new QWidget(pgC_);
    auto *colOld = new QVBoxLayout(tsOld);
    lBoxSect_ = new QListWidget(tsOld);
    colOld->addWidget(lBoxSect_);
    QDialogButtonBox *boutonsOld = Boutons(tsOld, Traduit("Afficher"), this);
    colOld->addWidget(boutonsOld);
    connect(boutonsOld, &QDialogButtonBox::accepted, this, &TFenChoixDelim::AfficheSectionExistante);
    connect(lBoxSect_, &QListWidget::itemDoubleClicked, this, [this] { AfficheSectionExistante(); });

    auto *tsNew = new QWidget(pgC_);
    auto *colNew = new QVBoxLayout(tsNew);
    auto *lbDelDispo = new QLabel(Traduit("Délimiteurs disponibles :"), tsNew);
    QFont gras = lbDelDispo->font();
    gras.setBold(true);
    lbDelDispo->setFont(gras);
    listDelims_ = new QListWidget(tsNew);
    listDelims_->setFont(gras);
    listDelims_->setSelectionMode(QAbstractItemView::MultiSelection);
    listDelims_->setFlow(QListView::LeftToRight);
    listDelims_->setWrapping(true);
    colNew->addWidget(lbDelDispo);
    colNew->addWidget(listDelims_);
    QDialogButtonBox *boutonsNew = Boutons(tsNew, Traduit("Créer"), this);
    colNew->addWidget(boutonsNew);
    connect(boutonsNew, &QDialogButtonBox::accepted, this, &TFenChoixDelim::BtnValideClick);
    connect(listDelims_, &QListWidget::itemDoubleClicked, this, [this] { BtnValideClick(); });

    // One item per entity numbered from Nbform() up to Nbform()+Nbartponct()-1, with the entity
    // kept under RoleEntite for BtnValideClick.
    for (std::int32_t e = base_.Nbform(); e < base_.Nbform() + base_.Nbartponct(); ++e) {
        auto *item = new QListWidgetItem(EnUnicode(base_.RetourneGraphie(e, false)), listDelims_);
        item->setData(RoleEntite, e);
    }

    const Corpus &registre = fenPrinc_.Registre();
    bool existantes = false;
    // Only sections of this dialog's base are listed, under their navigator node's text.
    for (int k = 0; k < registre.NbSections(); ++k) {
        const InfoSection *entree = registre.EntreeSection(k);
        if (!entree || entree->base != &base_)
            continue;
        auto *item = new QListWidgetItem(entree->noeud.data(Qt::DisplayRole).toString(), lBoxSect_);
        item->setData(RoleEntite, k);
        existantes = true;
    }
    // The existing-sections tab appears only when it has at least one row; otherwise creation is
    // the only tab.
    if (existantes) {
        pgC_->addTab(tsOld, Traduit("Sections existantes"));
        pgC_->addTab(tsNew, Traduit("Nouvelle section"));
        pgC_->setCurrentIndex(0);
    } else {
        tsOld->hide();
        pgC_->addTab(tsNew, Traduit("Nouvelle section"));
    }
    existantesVisible_ = existantes;
    TraduitComposants(this);
}

// Collects the selected delimiters in list order, which is entity order. With nothing selected it
// returns and the dialog stays open.
void TFenChoixDelim::BtnValideClick()
{
    std::vector<std::int32_t> delimiteurs;
    for (int r = 0; r < listDelims_->count(); ++r)
        if (listDelims_->item(r)->isSelected())
            delimiteurs.push_back(listDelims_->item(r)->data(RoleEntite).toInt());
    if (delimiteurs.empty())
        return;

    Corpus &registre = fenPrinc_.Registre();
    InfoSection *entree = nullptr;
    // Negative when no registered sectioning has this base and this exact delimiter list.
    const int existant = registre.IndexSection(&base_, delimiteurs);
    if (existant >= 0) {
        entree = registre.EntreeSection(existant);
        const ReponseMessage r =
            LesDialogues().message(this, Traduit("Sections"),
                                   Traduit("La section existe déjà,\nvoulez-vous créer une nouvelle vue ?"),
                                   BoutonsMessage::OuiNon, IconeMessage::Aucune);
        // No, or the box closed: the newest view of that sectioning instead of a new one.
        if (r != ReponseMessage::Oui) {
            // When every view of the sectioning is closed, the dialog still accepts and leaves
            // vueOuverte_ unchanged.
            if (QWidget *vue = DerniereVue(*entree)) {
                fenPrinc_.MontreFenetre(vue);
                vueOuverte_ = qobject_cast<TFenCarteParag *>(vue);
            }
            accept();
            return;
        }
    } else {
        // The unique_ptr destroys the section if registration fails; the dialog then stays open.
        auto section = std::make_unique<Section>(&base_, delimiteurs.data(), static_cast<std::int32_t>(delimiteurs.size()));
        if (!registre.AjouteSection(section.get(), &base_, delimiteurs))
            return;
        entree = registre.EntreeSection(registre.IndexSection(&base_, delimiteurs));
        // Ownership is released only after AjouteSection succeeded.
        section.release(); // the registry keeps it for the rest of the run
        // Without a navigator or its section-maps node, entree->noeud is not set, and
        // OuvreVueSection then adds no view node.
        if (TFenNavig *navig = fenPrinc_.FenNavig()) {
            if (QStandardItem *cartes = fenPrinc_.FenNavig()->NoeudCartesSections())
                entree->noeud = navig->AjouteNoeud(cartes, TexteNoeudSection(base_, delimiteurs), 2)->index();
        }
    }
    if (!entree)
        return;
    vueOuverte_ = OuvreVueSection(fenPrinc_, base_, *entree);
    accept();
}

// A current item can exist with nothing selected, so the item must also be selected. Unlike
// BtnValideClick, this shows the oldest open view.
void TFenChoixDelim::AfficheSectionExistante()
{
    QListWidgetItem *item = lBoxSect_->currentItem();
    if (!item || !item->isSelected())
        return;
    const InfoSection *entree = fenPrinc_.Registre().EntreeSection(item->data(RoleEntite).toInt());
    if (!entree)
        return;
    if (QWidget *vue = PremiereVue(*entree)) {
        fenPrinc_.MontreFenetre(vue);
        vueOuverte_ = qobject_cast<TFenCarteParag *>(vue);
    }
    accept();
}

// Builds the dialog on the stack with the main window as parent and runs it modally through the
// dialogue service.
void CarteSections(TFenPrinc &fenPrinc, charg1 &base)
{
    TFenChoixDelim dialogue(fenPrinc, base, &fenPrinc);
    LesDialogues().execute(dialogue);
}

} // namespace talmer

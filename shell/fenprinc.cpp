/*
 * Builds and runs the program's main window: a side panel with the navigation and report pages, a
 * window area, a status bar, a menu bar and a button bar. The constructor builds these parts in a
 * fixed order, because later parts connect to earlier ones. Opening and closing a base go through
 * the OuvertureBase object, whose signals drive InstalleBase and RetireBase. Each command checks
 * Base() and its callback in fabriques_ before it runs. ActualiseCommandes enables the same
 * commands on the same conditions and is called again whenever one of those conditions changes.
 */
#include "shell/fenprinc.h"

#include "engine/charg1.h"
#include "engine/partition.h"
#include "engine/section.h"
#include "engine/segrep.h"
#include "services/affichage.h"
#include "services/aide.h"
#include "services/configuration.h"
#include "services/contributeur.h"
#include "services/corpus_registry.h"
#include "services/dialogues.h"
#include "services/mesures.h"
#include "services/rapport.h"
#include "services/translation.h"
#include "shell/barre_etat.h"
#include "shell/droptarget.h"
#include "shell/fennavig.h"
#include "shell/fenopt.h"
#include "shell/occupation.h"
#include "shell/ouverture_base.h"
#include "shell/page_rapport.h"
#include "shell/panneaulateral.h"
#include "shell/splash.h"
#include "shell/zone_fenetres.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The main window of the run. The constructor sets it only after every part is built, and the
// destructor clears it only if it still names that window. FenetrePrincipale hands it out.
TFenPrinc *fenPrinc = nullptr;

// Starting width of the side panel in pixels. largeurPanneau_ starts from it and the splitter
// gives it to the panel's pane.
constexpr int LargeurPanneauFond = 296;
// Smallest width of the collapsed panel. BtnRetreciClick uses the larger of this and the strip's
// actual width.
constexpr int LargeurPanneauReduit = 15;
// Smallest width of the collapse strip. A caption that needs more (its width plus two pixels)
// wins.
constexpr int LargeurBandeRetreci = 10;
// The narrowest the user may drag the side panel open (narrower, it is collapsed by its strip).
constexpr int LargeurPanneauMinimale = 120;

// The partitions and sectionings of a closed base, taken out of the registry.
void LibereEntreesPurgees(Corpus::EntreesPurgees &purgees)
{
    // Once PurgeBase has taken these entries out of the registry, they are deleted here, each list
    // in turn.
    for (Partition *p : purgees.partitions)
        delete p;
    for (Section *s : purgees.sections)
        delete s;
}

// Translated text of the program's own.
QString T(const char *texte)
{
    return Traduit(texte);
}

} // namespace

// Null until the constructor finishes and again after the destructor runs.
TFenPrinc *FenetrePrincipale()
{
    return fenPrinc;
}

// ---------------------------------------------------------------------------------------------
// Construction

TFenPrinc::TFenPrinc(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FenPrinc"));
    setWindowTitle(QStringLiteral("Talmer3"));
    setWindowIcon(IconeProgramme());
    resize(1041, 741);
    talmer::InstalleLargeurDialogues();

    // The parts first: the menus and the button bar call them.
    ConstruitPanneauLateral();
    // The status bar must exist before the opener, which is handed a reference to it. The lambda
    // lets the opener ask the report page whether its report may be replaced. rapports_ was built
    // by ConstruitPanneauLateral just above, and the lambda reads it only when called.
    etat_ = std::make_unique<BarreEtat>(statusBar());
    ouverture_ = std::make_unique<OuvertureBase>(this, *etat_, [this] { return rapports_->AccepteRemplacement(); });
    // baseChargee installs the new base and fermetureBase tears down the old one. baseFermee only
    // refreshes the commands. baseOuverte and segmentsRemplaces are passed on as this window's own
    // signals.
    connect(ouverture_.get(), &OuvertureBase::baseChargee, this, &TFenPrinc::InstalleBase);
    connect(ouverture_.get(), &OuvertureBase::fermetureBase, this, &TFenPrinc::RetireBase);
    connect(ouverture_.get(), &OuvertureBase::baseFermee, this, &TFenPrinc::ActualiseCommandes);
    connect(ouverture_.get(), &OuvertureBase::baseOuverte, this, &TFenPrinc::baseOuverte);
    connect(ouverture_.get(), &OuvertureBase::segmentsRemplaces, this, &TFenPrinc::segmentsRemplaces);
    // Menus come before the button bar: the bar fetches the shared actions (BtnOuvrir, BtnDocu,
    // BtnParag, BtnPart) by name through Action().
    ConstruitMenus();
    ConstruitBarreBoutons();

    // The registry is published program-wide here and withdrawn in the destructor before corpus_
    // itself is destroyed.
    corpus_ = std::make_unique<Corpus>();
    FixeCorpusProgramme(corpus_.get());

    // Text dropped from other programs on the button bar is taken (as a copy) and ignored.
    cibleDepot_ = std::make_unique<TDropTarget>(this, panel1_);

    fenPrinc = this;

    // The window's own texts, once; the HTML view's content is never translated.
    ExclutClasseDeTraduction("QTextBrowser");
    TraduitComposants(this);
    // Actions whose caption came from TexteBouton carry their source text in "texteIcone", and
    // their caption is translated from it. Actions without that property keep their icon text as
    // it is.
    for (QAction *action : findChildren<QAction *>())
        if (!action->iconText().isEmpty() && action->property("texteIcone").isValid())
            action->setIconText(Traduit(action->property("texteIcone").toString()));
    // Right after construction no base is open, so every command that needs one starts disabled.
    ActualiseCommandes();
}

TFenPrinc::~TFenPrinc()
{
    // Nothing may refer to the base once it is gone: its windows go first.
    ouverture_->FermeBase();
    cibleDepot_.reset();
    // Withdrawn before corpus_ is destroyed with the other members, so the program-wide pointer
    // never names a freed registry.
    FixeCorpusProgramme(nullptr);
    if (fenPrinc == this)
        fenPrinc = nullptr;
}

// Creates an action parented to this window and named nom, so Action(nom) can find it later as a
// direct child. A null bulle means no tooltip, and a negative icone means no icon; any other value
// is taken as a QStyle standard pixmap. triggered is connected to commande on cible.
template <typename Cible, typename Commande>
QAction *TFenPrinc::NouvelleAction(const char *nom, const char *texte, const char *bulle, int icone, Cible *cible,
                                   Commande commande)
{
    auto *action = new QAction(QString::fromUtf8(texte), this);
    action->setObjectName(QString::fromUtf8(nom));
    if (bulle)
        action->setToolTip(QString::fromUtf8(bulle));
    if (icone >= 0)
        action->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icone)));
    connect(action, &QAction::triggered, cible, commande);
    return action;
}

namespace {
// The button caption can differ from the menu text: "&Partition" in the menu shows "Partitions"
// under the button. The copy kept in "texteIcone" is what the constructor translates.
void TexteBouton(QAction *action, const char *texte)
{
    action->setIconText(QString::fromUtf8(texte));
    action->setProperty("texteIcone", QString::fromUtf8(texte));
}
} // namespace

// Creates first the four actions shared by the menu and the button bar. zone_ must already exist,
// because the window menu's commands connect to it.
void TFenPrinc::ConstruitMenus()
{
    // Actions shared by the menu and the button bar.
    QAction *ouvrir = NouvelleAction("BtnOuvrir", "&Ouvrir...", "Ouverture d'une base",
                                     QStyle::SP_DialogOpenButton, ouverture_.get(), &OuvertureBase::ChoisitEtOuvre);
    TexteBouton(ouvrir, "Ouvrir");
    QAction *parag = NouvelleAction("BtnParag", "Carte des &sections", "Carte des sections",
                                    QStyle::SP_FileDialogDetailedView, this, &TFenPrinc::BtnParagClick);
    TexteBouton(parag, "Sections");
    QAction *part = NouvelleAction("BtnPart", "&Partition", "Partitions", QStyle::SP_DirIcon,
                                   this, &TFenPrinc::BtnPartClick);
    part->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    TexteBouton(part, "Partitions");
    QAction *docu = NouvelleAction("BtnDocu", "&Concordance",
                                   "Concordances et inventaires distributionnels",
                                   QStyle::SP_FileDialogContentsView, this, &TFenPrinc::BtnDocuClick);
    TexteBouton(docu, "Concordances");

    QMenu *fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    fichier->setObjectName(QStringLiteral("Fichier1"));
    QAction *nouveau = NouvelleAction("Nouveau1", "&Nouveau", nullptr, -1,
                                      ouverture_.get(), &OuvertureBase::ChoisitEtSegmente);
    fichier->addAction(nouveau);
    fichier->addAction(ouvrir);
    fichier->addSeparator();
    // Quitting goes through close(), so closeEvent can still refuse it.
    fichier->addAction(NouvelleAction("Quitter1", "&Quitter", nullptr, -1, this, &QWidget::close));

    QMenu *traitement = menuBar()->addMenu(QStringLiteral("&Traitement"));
    traitement->setObjectName(QStringLiteral("Traitement1"));
    traitement->addAction(parag);
    traitement->addAction(part);
    traitement->addAction(docu);

    menuFenetre_ = menuBar()->addMenu(QStringLiteral("Fe&nêtre"));
    menuFenetre_->setObjectName(QStringLiteral("Fenetre1"));
    menuFenetre_->addAction(NouvelleAction("Mosaique", "&Mosaïque", nullptr, -1,
                                           zone_, &ZoneFenetres::Mosaique));
    menuFenetre_->addAction(NouvelleAction("Cascade1", "&Cascade", nullptr, -1,
                                           zone_, &ZoneFenetres::Cascade));
    menuFenetre_->addAction(NouvelleAction("Rorganiser1", "&Réorganiser les icônes", nullptr, -1,
                                           zone_, &ZoneFenetres::Reorganise));
    // Counts the fixed entries (three here). MenuFenetreAvantAffichage keeps exactly these and
    // rebuilds everything after them each time the menu opens.
    nbActionsFixesFenetre_ = static_cast<int>(menuFenetre_->actions().size());
    connect(menuFenetre_, &QMenu::aboutToShow, this, &TFenPrinc::MenuFenetreAvantAffichage);
}

// The bar is pinned at the top and cannot float. Its toggle action is disabled, so the user cannot
// hide it from the context menu.
void TFenPrinc::ConstruitBarreBoutons()
{
    panel1_ = new QToolBar(QStringLiteral("Panel1"), this);
    panel1_->setObjectName(QStringLiteral("Panel1"));
    panel1_->setMovable(false);
    panel1_->setFloatable(false);
    panel1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    panel1_->setIconSize(QSize(20, 20));
    panel1_->setMinimumHeight(52);
    panel1_->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, panel1_);

    // The tool button takes the action's object name, so the button can be found by the same name
    // as its action.
    auto ajoute = [this](QAction *action) {
        panel1_->addAction(action);
        if (QWidget *bouton = panel1_->widgetForAction(action))
            bouton->setObjectName(action->objectName());
    };
    // Builds an action whose button caption is the same text as its menu text, then puts it on the
    // bar.
    auto nouveau = [&](const char *nom, const char *texte, const char *bulle, int icone, auto *cible,
                       auto commande) {
        QAction *action = NouvelleAction(nom, texte, bulle, icone, cible, commande);
        TexteBouton(action, texte);
        ajoute(action);
        return action;
    };

    nouveau("BtnSegment", "Segmenter", "Nouvelle base (segmentation)", QStyle::SP_FileIcon,
            ouverture_.get(), &OuvertureBase::ChoisitEtSegmente);
    // Shared actions are fetched by name. The order of these calls is the order of the buttons on
    // the bar.
    ajoute(Action("BtnOuvrir"));
    ajoute(Action("BtnDocu"));
    ajoute(Action("BtnParag"));
    nouveau("BtnSR", "Segments", "Segments Répétés", QStyle::SP_FileDialogListView,
            this, &TFenPrinc::BtnSRClick);
    nouveau("BtnSelFormes", "Groupes", "Groupe de formes", QStyle::SP_FileDialogInfoView,
            this, &TFenPrinc::BtnSelFormesClick);
    ajoute(Action("BtnPart"));
    nouveau("BtnPCLC", "PCLC", "Principales caractéristiques Lexicométriques",
            QStyle::SP_FileDialogContentsView, this, &TFenPrinc::BtnPCLCClick);
    // This menu is emptied and refilled from the registry each time it is about to show
    // (PmnPCLCPopup).
    pmnPCLC_ = new QMenu(this);
    pmnPCLC_->setObjectName(QStringLiteral("PmnPCLC"));
    connect(pmnPCLC_, &QMenu::aboutToShow, this, &TFenPrinc::PmnPCLCPopup);
    // The group container takes its place here (InstalleConteneur).
    emplacementConteneur_ = panel1_->addSeparator();
    nouveau("BtnVaVersFeuille", "Déplacer", "Déplacer vers une autre feuille",
            QStyle::SP_ArrowRight, this, &TFenPrinc::BtnVaVersFeuilleClick);
    nouveau("BtnNvFeuille", "Feuille", "Créer une nouvelle feuille",
            QStyle::SP_FileDialogNewFolder, zone_, &ZoneFenetres::NouvelleFeuille);
    nouveau("BtnAjouteRap", "Rapport +", "Ajouter au rapport", QStyle::SP_DialogApplyButton,
            this, &TFenPrinc::BtnAjouteRapClick);
    // rapports_ is the target here, so ConstruitPanneauLateral must have built it first.
    nouveau("BtnEdit", "Editeur", "Editeur", QStyle::SP_FileLinkIcon, rapports_, &PageRapport::OuvreEditeur);
    nouveau("HelpBtn", "Aide", "Aide", QStyle::SP_DialogHelpButton, this, &TFenPrinc::HelpBtnClick);
    panel1_->addSeparator();
    nouveau("BtnFenPrec", "Précédente", "Fenêtre précédente", QStyle::SP_ArrowBack,
            zone_, &ZoneFenetres::Precedente);
    nouveau("BtnListFen", "Fenêtres", "Liste des fenêtres", QStyle::SP_TitleBarNormalButton,
            this, &TFenPrinc::BtnListFenClick);
    pmnListFen_ = new QMenu(this);
    pmnListFen_->setObjectName(QStringLiteral("PmnListFen"));
    connect(pmnListFen_, &QMenu::aboutToShow, this, &TFenPrinc::PmnListFenPopup);
    // A left click opens the list under the button through BtnListFenClick. A right click opens
    // the same menu at the click point.
    if (QWidget *liste = panel1_->widgetForAction(Action("BtnListFen"))) {
        // The window list is also the button's context menu.
        liste->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(liste, &QWidget::customContextMenuRequested, this,
                [this, liste](const QPoint &p) { pmnListFen_->popup(liste->mapToGlobal(p)); });
    }
    nouveau("BtnFenSuiv", "Suivante", "Fenêtre suivante", QStyle::SP_ArrowForward,
            zone_, &ZoneFenetres::Suivante);
    panel1_->addSeparator();
    nouveau("BtnOptions", "Options", "Options...", QStyle::SP_ComputerIcon,
            this, &TFenPrinc::BtnOptionsClick);
    // The exit button, like the menu's Quitter, goes through close() and its checks.
    nouveau("ExitBtn", "Quitter", "Quitter", QStyle::SP_DialogCloseButton, this, &QWidget::close);
}

// Builds the splitter, with the panel (the side lists plus the collapse strip) on the left and the
// window area on the right. It also creates zone_ and rapports_, which the menus and the bar
// connect to afterwards.
void TFenPrinc::ConstruitPanneauLateral()
{
    // The side panel keeps its width whatever it holds (a list too wide for it scrolls); the user
    // changes it by dragging its edge.
    separateur_ = new QSplitter(Qt::Horizontal, this);
    separateur_->setObjectName(QStringLiteral("SeparateurPanneau"));
    // Panes cannot be collapsed by dragging. Together with the 120-pixel minimum, the panel never
    // shrinks to nothing under the mouse.
    separateur_->setChildrenCollapsible(false);

    panneauFond_ = new QWidget(separateur_);
    panneauFond_->setObjectName(QStringLiteral("PanneauFond"));
    largeurPanneau_ = LargeurPanneauFond;
    panneauFond_->setMinimumWidth(LargeurPanneauMinimale);
    auto *dispoFond = new QHBoxLayout(panneauFond_);
    dispoFond->setContentsMargins(0, 0, 0, 0);
    dispoFond->setSpacing(0);

    listesGauche_ = new PanneauLateral(panneauFond_);
    // A one-pixel minimum leaves the panel's width to the splitter rather than to the lists' own
    // minimum size.
    listesGauche_->setMinimumWidth(1);

    // "Navigation": the navigation window, docked at start.
    fenNavig_ = new TFenNavig(listesGauche_);
    listesGauche_->AjoutePagePropre(fenNavig_);
    // Picking a window in the navigation tree shows it, then retiles the window area.
    connect(fenNavig_, &TFenNavig::fenetreChoisie, this, [this](QWidget *fenetre) {
        MontreFenetre(fenetre);
        zone_->Mosaique();
    });
    // Docking or undocking the navigation window rearranges the child windows.
    connect(fenNavig_, &QDockWidget::topLevelChanged, this, [this](bool) { zone_->Mosaique(); });

    // "Rapport": the report tree and its two buttons.
    rapports_ = new PageRapport(this);
    rapports_->AjouteBoutons(NouvelleAction("BtnNouvRap", "Nouveau", "Créer un nouveau rapport", -1, rapports_,
                                            &PageRapport::NouveauRapport),
                             NouvelleAction("BtnSauvRapport", "Enregistrer", "Enregistrer le rapport", -1,
                                            rapports_, &PageRapport::Enregistre));
    connect(rapports_, &PageRapport::rapportChange, this, &TFenPrinc::ActualiseCommandes);
    auto *dockRapport = new QDockWidget(QStringLiteral("Rapport"), listesGauche_);
    dockRapport->setObjectName(QStringLiteral("Rapport"));
    // The report dock can move and float but has no close feature, so it cannot be closed away.
    dockRapport->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dockRapport->setWidget(rapports_);
    listesGauche_->AjoutePagePropre(dockRapport);

    // The strip that collapses and restores the side panel: as wide as its button's caption
    // needs (a pixel on each side), so that the caption shows whole.
    panBtnRetreci_ = new QWidget(panneauFond_);
    panBtnRetreci_->setObjectName(QStringLiteral("PanBtnRetreci"));
    auto *dispoBande = new QVBoxLayout(panBtnRetreci_);
    dispoBande->setContentsMargins(0, 0, 0, 0);
    btnRetreci_ = new QToolButton(panBtnRetreci_);
    btnRetreci_->setDefaultAction(NouvelleAction("BtnRetreci", "|<", "Cacher / montrer le panneau de navigation", -1,
                                                 this, &TFenPrinc::BtnRetreciClick));
    btnRetreci_->setObjectName(QStringLiteral("BtnRetreci"));
    // For example, a "|<" caption 12 pixels wide gives a 14-pixel strip. A 6-pixel caption gives
    // 8, so the floor of 10 wins.
    const int largeurBande =
        std::max(LargeurBandeRetreci, btnRetreci_->fontMetrics().horizontalAdvance(btnRetreci_->text()) + 2);
    panBtnRetreci_->setFixedWidth(largeurBande);
    btnRetreci_->setFixedWidth(largeurBande);
    btnRetreci_->setAutoRaise(true);
    dispoBande->addWidget(btnRetreci_);
    dispoBande->addStretch();

    dispoFond->addWidget(listesGauche_);
    dispoFond->addWidget(panBtnRetreci_);

    zone_ = new ZoneFenetres(separateur_);

    separateur_->addWidget(panneauFond_);
    separateur_->addWidget(zone_);
    // With these stretch factors, resizing the window changes only the window area, while the
    // panel keeps its width.
    separateur_->setStretchFactor(0, 0);
    separateur_->setStretchFactor(1, 1);
    separateur_->setSizes({largeurPanneau_, QWIDGETSIZE_MAX});
    // The panel has its width before the splitter lays it out, when shown: the free area is
    // reckoned with it from the first resize on.
    panneauFond_->resize(largeurPanneau_, panneauFond_->height());
    // After each drag the width is remembered (BtnRetreciClick restores it after a collapse) and
    // the free area is recomputed.
    connect(separateur_, &QSplitter::splitterMoved, this, [this] {
        largeurPanneau_ = panneauFond_->width();
        CalculeZoneLibre();
    });
    setCentralWidget(separateur_);
}

// Searches direct children only, which is where NouvelleAction puts its actions. An unknown name
// gives null, and every caller checks for it.
QAction *TFenPrinc::Action(const char *nom) const
{
    return findChild<QAction *>(QString::fromUtf8(nom), Qt::FindDirectChildrenOnly);
}

// A command is enabled only while a base is open and its callback is installed; BtnSR needs both
// of its callbacks. PCLC also needs partitionCreee_, and saving also needs a current report. A
// name that matches no action is skipped.
void TFenPrinc::ActualiseCommandes()
{
    const bool ouverte = Base() != nullptr;
    auto active = [this](const char *nom, bool oui) {
        if (QAction *a = Action(nom))
            a->setEnabled(oui);
    };
    active("BtnDocu", ouverte && bool(fabriques_.concordance));
    active("BtnParag", ouverte && bool(fabriques_.carteSections));
    active("BtnSR", ouverte && bool(fabriques_.prepareSegments) && bool(fabriques_.listeSegments));
    active("BtnSelFormes", ouverte && bool(fabriques_.groupeFormes));
    active("BtnPart", ouverte && bool(fabriques_.partitions));
    active("BtnPCLC", ouverte && partitionCreee_);
    active("BtnNvFeuille", ouverte);
    active("BtnVaVersFeuille", ouverte);
    active("BtnAjouteRap", ouverte);
    active("BtnNouvRap", ouverte);
    active("BtnSauvRapport", ouverte && rapports_->Courant() != nullptr);
}

// Removes the old container's action from the bar and deletes the old widget, then inserts the new
// one at the separator. A null argument only removes.
void TFenPrinc::InstalleConteneur(QWidget *conteneur)
{
    if (conteneur_) {
        for (QAction *a : panel1_->actions())
            if (panel1_->widgetForAction(a) == conteneur_) {
                panel1_->removeAction(a);
                break;
            }
        delete conteneur_;
    }
    conteneur_ = conteneur;
    if (conteneur_)
        panel1_->insertWidget(emplacementConteneur_, conteneur_);
}

// ---------------------------------------------------------------------------------------------
// The open base's workspace

void TFenPrinc::InstalleBase(charg1 *base, const QString &chemin)
{
    // Registers the base, then shows its path and enables the commands. Next come the navigation
    // branch, a fresh sheet and a repaint, then the dictionary window (with a status text around
    // it), a new report, and finally the text window.
    corpus_->AjouteBase(base);
    etat_->FixeCheminBase(chemin);
    ActualiseCommandes();

    // The page tree stays hidden while the dictionary window is built and is shown again once it
    // is done.
    fenNavig_->TreePages()->hide();
    fenNavig_->AjouteBrancheBase(chemin);
    zone_->NouvelleFeuille();
    RafraichitEcran();

    etat_->AfficheStatut(T("Affichage du dictionnaire"));
    if (fabriques_.dictionnaire)
        fabriques_.dictionnaire(*this, *base);
    etat_->AfficheStatut(QString());
    fenNavig_->TreePages()->show();

    rapports_->Nouveau(base);

    etat_->AfficheStatut(T("Affichage du texte"));
    if (fabriques_.liseuse)
        fabriques_.liseuse(*this, *base);
}

void TFenPrinc::RetireBase(charg1 *ancienne)
{
    // Emitted first, so listeners act while the old base's windows and pages still exist.
    emit fermetureBase(ancienne);

    // Every window of the old base goes, with the records that name it.
    zone_->FermeFenetres();
    // QPointer turns pages already deleted elsewhere into null, and those are skipped.
    for (QPointer<QWidget> &page : pagesBase_)
        if (page)
            listesGauche_->Ferme(page);
    pagesBase_.clear();

    // Its partitions and sectionings leave the registry and are freed.
    Corpus::EntreesPurgees purgees = corpus_->PurgeBase(ancienne);
    LibereEntreesPurgees(purgees);

    fenNavig_->RetireBrancheBase();

    // The report describes the old base; the user has been asked already.
    rapports_->Abandonne();
    // "PCLC" stays enabled: its menu lists the registry's partitions, and the old base's are gone
    // with it, so with the new base it lists only the new base's own (none until one is chosen).
}

// ---------------------------------------------------------------------------------------------
// Commands of the button bar

void TFenPrinc::BtnDocuClick()
{
    // With no base or no callback the click does nothing; the sibling commands below follow the
    // same rule.
    if (Base() && fabriques_.concordance)
        fabriques_.concordance(*this, *Base());
}

void TFenPrinc::BtnParagClick()
{
    if (Base() && fabriques_.carteSections)
        fabriques_.carteSections(*this, *Base());
}

void TFenPrinc::BtnSelFormesClick()
{
    if (Base() && fabriques_.groupeFormes)
        fabriques_.groupeFormes(*this, *Base());
}

void TFenPrinc::BtnPartClick()
{
    // The callback runs only with a base and a callback installed. A true return marks a partition
    // as made, which enables PCLC.
    if (Base() && fabriques_.partitions && fabriques_.partitions(*this, *Base())) {
        partitionCreee_ = true;
        ActualiseCommandes();
    }
}

void TFenPrinc::BtnSRClick()
{
    // Two stages. prepareSegments fills parametres and can end everything by returning false. The
    // opener then computes the segments, and a null result shows nothing.
    charg1 *base = Base();
    if (!base || !fabriques_.prepareSegments || !fabriques_.listeSegments)
        return;
    ParametresSegmentsRepetes parametres;
    if (!fabriques_.prepareSegments(*this, *base, parametres))
        return;
    if (SegRep *segments = ouverture_->CalculeSegments(parametres))
        fabriques_.listeSegments(*this, *segments);
}

void TFenPrinc::BtnPCLCClick()
{
    // With no partition (none chosen yet on this base) there is nothing to list: an empty menu
    // would stay open unseen and swallow the popup of the next click.
    if (corpus_->NbPartitions() == 0)
        return;
    // The menu opens under the button at its bottom-left corner, or at the cursor if the button is
    // not found.
    QWidget *bouton = panel1_->widgetForAction(Action("BtnPCLC"));
    const QPoint point = bouton ? bouton->mapToGlobal(QPoint(0, bouton->height())) : QCursor::pos();
    pmnPCLC_->popup(point);
}

// Adds one entry per registry partition and captures its index, so a click looks the entry up
// again at click time. The name is the partition key's spelling in the current base; entries of
// another base get an empty name.
void TFenPrinc::PmnPCLCPopup()
{
    pmnPCLC_->clear();
    for (int i = 0; i < corpus_->NbPartitions(); ++i) {
        InfoPartition *entree = corpus_->EntreePartition(i);
        const QString nom = (entree && entree->base == Base() && Base())
                                ? EnUnicode(Base()->RetourneGraphie(entree->cle, false))
                                : QString();
        QAction *action = pmnPCLC_->addAction(nom);
        connect(action, &QAction::triggered, this, [this, i] { PCLCMenuClick(i); });
    }
}

// The entry's node is a child of the partition's node. Among that node's children, the first one
// titled "PCLC" gives the window to show; if there is none, nothing happens.
void TFenPrinc::PCLCMenuClick(int index)
{
    InfoPartition *entree = corpus_->EntreePartition(index);
    if (!entree || !entree->noeud.isValid())
        return;
    QStandardItem *graphiques = fenNavig_->Modele()->itemFromIndex(entree->noeud);
    QStandardItem *noeudPartition = graphiques ? graphiques->parent() : nullptr;
    if (!noeudPartition)
        return;
    for (int i = 0; i < noeudPartition->rowCount(); ++i) {
        QStandardItem *enfant = noeudPartition->child(i);
        if (enfant && enfant->text() == QStringLiteral("PCLC")) {
            // Unlike a node of the tree, which leaves a maximised window maximised, the menu
            // gives the statistics back in their normal state.
            if (QWidget *fenetre = TFenNavig::FenetreDuNoeud(enfant); fenetre && !zone_->MontreNormale(fenetre))
                MontreFenetre(fenetre);
            return;
        }
    }
}

void TFenPrinc::BtnAjouteRapClick()
{
    // With no current child window, or a hidden one, there is nothing to add.
    QMdiSubWindow *actif = zone_->Mdi()->currentSubWindow();
    if (!actif || actif->isHidden())
        return;
    // Handled once the click is over, like a posted message; the window may be gone by then.
    QPointer<QMdiSubWindow> cible(actif);
    QTimer::singleShot(0, this, [cible] {
        if (!cible)
            return;
        // The contributor may be the child window itself or the widget it holds. Nothing is added
        // without a current report.
        ContributeurRapport *contributeur = dynamic_cast<ContributeurRapport *>(cible.data());
        if (!contributeur)
            contributeur = dynamic_cast<ContributeurRapport *>(cible->widget());
        if (contributeur && ::RapportCourant())
            contributeur->AjouteAuRapport();
    });
}

void TFenPrinc::HelpBtnClick()
{
    OuvreAide(this);
}

void TFenPrinc::BtnOptionsClick()
{
    // Without a configuration there is nothing to edit, so no dialog opens.
    ConfigurationT3 *configuration = ConfigurationProgramme();
    if (!configuration)
        return;
    TFenOpt dialogue(*configuration, this);
    CentreSurEcran(&dialogue);
    LesDialogues().execute(dialogue);
}

void TFenPrinc::BtnRetreciClick()
{
    // The state is read from the lists' visibility within the panel, not on screen. To collapse,
    // the panel's width is fixed: a 14-pixel strip gives 15 pixels, and a 1000-pixel splitter
    // leaves 985 to the area.
    const bool replie = listesGauche_->isVisibleTo(panneauFond_);
    listesGauche_->setVisible(!replie);
    if (replie) {
        // The strip alone; the windows' area takes the room the panel leaves at once.
        const int reduit = std::max(LargeurPanneauReduit, panBtnRetreci_->width());
        panneauFond_->setFixedWidth(reduit);
        separateur_->setSizes({reduit, std::max(0, separateur_->width() - reduit)});
        return;
    }
    // Open again at the width it had, which the user may drag again.
    panneauFond_->setMinimumWidth(LargeurPanneauMinimale);
    panneauFond_->setMaximumWidth(QWIDGETSIZE_MAX);
    separateur_->setSizes({largeurPanneau_, std::max(0, separateur_->width() - largeurPanneau_)});
    panneauFond_->resize(largeurPanneau_, panneauFond_->height());
}

// ---------------------------------------------------------------------------------------------
// The side panel and the window commands

QDockWidget *TFenPrinc::AjoutePageLaterale(QWidget *page, const QString &titre, GenrePage genre,
                                           bool lieeALaBase)
{
    // Pages tied to the base are recorded, so RetireBase closes them when the base goes.
    QDockWidget *dock = listesGauche_->Ancre(page, titre, genre);
    if (lieeALaBase)
        pagesBase_.emplace_back(page);
    return dock;
}

void TFenPrinc::MontreFenetre(QWidget *fenetre)
{
    if (!fenetre)
        return;
    // An MDI child, else a page of the side panel, docked or floating.
    if (!zone_->Montre(fenetre))
        listesGauche_->Montre(fenetre);
}

void TFenPrinc::PmnListFenPopup()
{
    // The list is rebuilt each time the menu is about to show, so it always matches the current
    // windows.
    zone_->RemplitListe(pmnListFen_);
}

void TFenPrinc::BtnListFenClick()
{
    QWidget *bouton = panel1_->widgetForAction(Action("BtnListFen"));
    const QPoint point = bouton ? bouton->mapToGlobal(QPoint(0, bouton->height())) : QCursor::pos();
    pmnListFen_->popup(point);
}

void TFenPrinc::MenuFenetreAvantAffichage()
{
    // The fixed commands, then the child windows of the current sheet.
    const QList<QAction *> actions = menuFenetre_->actions();
    // The list is copied before the loop, so removing and deleting entries does not upset it.
    // Deleting also frees the entries added the previous time.
    for (int i = nbActionsFixesFenetre_; i < actions.size(); ++i) {
        menuFenetre_->removeAction(actions[i]);
        delete actions[i];
    }
    zone_->AjouteAuMenuFenetre(menuFenetre_);
}

void TFenPrinc::BtnVaVersFeuilleClick()
{
    // A local menu: exec blocks until a choice is made, and the menu is freed on return. It opens
    // at the button's top-right corner.
    QMenu menu(this);
    zone_->RemplitDeplacement(&menu);
    QWidget *bouton = panel1_->widgetForAction(Action("BtnVaVersFeuille"));
    const QPoint point = bouton ? bouton->mapToGlobal(QPoint(bouton->width(), 0)) : QCursor::pos();
    menu.exec(point);
}

// ---------------------------------------------------------------------------------------------
// Events

void TFenPrinc::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, so the sizes read below are already up to date.
    QMainWindow::resizeEvent(event);
    CalculeZoneLibre();
}

void TFenPrinc::CalculeZoneLibre()
{
    // For example, a window 1041 wide with a 296-pixel panel, a 5-pixel handle and no tabs leaves
    // 740. In height, 741 minus a 25-pixel menu, the 52-pixel bar and a 22-pixel status bar leaves
    // 642.
    largeurLibre_ = width() - panneauFond_->width() - separateur_->handleWidth() - zone_->LargeurOnglets();
    hauteurLibre_ = height() - (menuBar() ? menuBar()->height() : 0) - panel1_->height() -
                    statusBar()->height();
}

void TFenPrinc::closeEvent(QCloseEvent *event)
{
    // Work in progress finishes first, then the report is asked about.
    if (Occupation::EnCours() || !rapports_->AccepteFermeture()) {
        event->ignore();
        return;
    }
    event->accept();
}


/*
 * Ties text conversion and widget settings to the current display character set read from
 * JeuDAffichage(). Text of the engine goes through one cached CodePage converter, which is rebuilt
 * whenever the set's code page number changes. File names bypass that converter: they are decoded
 * with the file system's encoding before any page encoding. The widget helpers choose a font
 * family that covers the set's script, a layout direction and a column alignment, each asked of
 * JeuDAffichage() at call time, so calling them again after the set changes brings a widget up to
 * date.
 */
#include "services/affichage.h"

#include "platform/qt/codepage.h"
#include "services/jeu_affichage.h"
#include "services/utilitaires.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFontDatabase>
#include <QWidget>
#include <QtCharts/QLegend>

#include <memory>

const talmer::CodePage &CodePageAffichage()
{
    // Kept across calls and compared by number on each call, so a change of set is picked up by
    // the next conversion without any notification.
    static std::unique_ptr<talmer::CodePage> courant;
    const std::string numero = JeuDAffichage().GetCodePage();
    if (!courant || courant->Numero() != numero)
        courant = std::make_unique<talmer::CodePage>(numero);
    return *courant;
}

QString EnUnicode(std::string_view octets)
{
    return CodePageAffichage().VersUnicode(octets);
}

std::string EnCodePage(const QString &texte, bool *complet)
{
    return CodePageAffichage().DepuisUnicode(texte, complet);
}

std::string EnCodePageHtml(const QString &texte)
{
    return CodePageAffichage().DepuisUnicodeAvecReferences(texte);
}

std::string EnCodePageTexteHtml(const QString &texte)
{
    // The escaping runs before the conversion, so the numeric references the conversion adds for
    // missing characters are not escaped a second time.
    return EnCodePageHtml(EchappeTexte(texte));
}

QString NomDeFichierEnUnicode(std::string_view octets)
{
    // Decoded with the file system's encoding, not the display code page, because a name lies on
    // disk in that encoding whatever set is shown.
    return QFile::decodeName(QByteArray(octets.data(), static_cast<qsizetype>(octets.size())));
}

std::string NomDeFichierTexteHtml(std::string_view octets)
{
    return EnCodePageTexteHtml(NomDeFichierEnUnicode(octets));
}

namespace {

// The script a Windows font character set stands for.
QFontDatabase::WritingSystem ecritureDe(std::uint8_t fontCharset)
{
    switch (fontCharset) {
    case 204: return QFontDatabase::Cyrillic;
    case 161: return QFontDatabase::Greek;
    case 128: return QFontDatabase::Japanese;
    case 178: return QFontDatabase::Arabic;
    case 177: return QFontDatabase::Hebrew;
    case 136: return QFontDatabase::TraditionalChinese;
    case 134: return QFontDatabase::SimplifiedChinese;
    case 163: return QFontDatabase::Vietnamese;
    // Both 129 and 130 give Korean; any value not listed gives Latin.
    case 129:
    case 130: return QFontDatabase::Korean;
    case 222: return QFontDatabase::Thai;
    default: return QFontDatabase::Latin;
    }
}

} // namespace

void DelegueAlignement::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base class first fills the option from the model, including any alignment the model
    // gives; the fixed alignment is set after it, so it wins.
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = alignement_;
}

QFont PoliceAffichage(const QFont &base)
{
    const QFontDatabase::WritingSystem ecriture = ecritureDe(JeuDAffichage().GetFontCharset());
    // A base family that already lists the script is returned unchanged.
    if (QFontDatabase::writingSystems(base.family()).contains(ecriture))
        return base;
    const QStringList familles = QFontDatabase::families(ecriture);
    if (familles.isEmpty())
        return base;
    QFont police = base;
    // The first family found for the script goes first and the base family second, so characters
    // missing from the first are taken from the base.
    police.setFamilies({familles.first(), base.family()});
    return police;
}

Qt::LayoutDirection DirectionAffichage()
{
    return JeuDAffichage().IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::Alignment AlignementAffichage()
{
    return (JeuDAffichage().IsRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void ApplyCharsetToListView(QAbstractItemView *liste, int colonne)
{
    if (!liste)
        return;
    liste->setFont(PoliceAffichage(liste->font()));
    // A negative column changes only the font.
    if (colonne != -1 && colonne >= 0) {
        QAbstractItemDelegate *actuel = liste->itemDelegateForColumn(colonne);
        // A delegate of this kind is updated in place; another kind of delegate is left as it is,
        // so that column takes no alignment. A new delegate is parented to the list.
        if (auto *notre = dynamic_cast<DelegueAlignement *>(actuel))
            notre->FixeAlignement(AlignementAffichage());
        else if (!actuel)
            liste->setItemDelegateForColumn(colonne, new DelegueAlignement(AlignementAffichage(), liste));
        // Repainted so that cells already shown take the new alignment.
        liste->viewport()->update();
    }
}

void ApplyCharsetToEdit(QWidget *edition)
{
    if (!edition)
        return;
    edition->setFont(PoliceAffichage(edition->font()));
    // Only edit boxes take a layout direction; lists get it through column alignment.
    edition->setLayoutDirection(DirectionAffichage());
}

void ApplyCharsetToLegend(QLegend *legende)
{
    if (legende)
        legende->setFont(PoliceAffichage(legende->font()));
}

void ApplyCharsetToGrid(QAbstractItemView *grille)
{
    if (grille)
        grille->setFont(PoliceAffichage(grille->font()));
}

/*
 * Lets the user edit a SpellChecker's checking options, auto-correct options and the set of
 * dictionaries in use. The constructor copies the checker's present settings into the widgets, and
 * accept() reads the widgets back and hands them to the checker, so Cancel leaves it untouched.
 * The rows of the dictionary list stand in the order of the checker's dictionaries, and both
 * methods use the row number as the dictionary's index.
 */
#include "platform/spell/omSpellOptionsDialog.h"

#include "platform/spell/omSpellChecker.h"

#include <QCheckBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace omspell {

namespace {

// The given caption comes first. Otherwise a user list gets a fixed name and other kinds the file
// name without its folder and last suffix, so "en_US.dic" shows as "en_US".
QString captionOf(const DictionarySettings &d)
{
    if (!d.caption.isEmpty())
        return d.caption;
    return d.kind == DictionaryKind::User ? QStringLiteral("Custom dictionary") : QFileInfo(d.path).completeBaseName();
}

}  // namespace

SpellOptionsDialog::SpellOptionsDialog(SpellChecker *checker, QWidget *parent) : QDialog(parent), m_checker(checker)
{
    setObjectName(QStringLiteral("SpellOptionsDialog"));
    setWindowTitle(QStringLiteral("Spelling Options"));
    const CheckOptions options = checker->options();
    const auto box = [this](const char *name, const QString &caption, bool on) {
        auto *b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        return b;
    };
    cbIgnoreUpperCase = box("cbIgnoreUpperCase", QStringLiteral("Ignore words in &UPPERCASE"), options.ignoreUpperCase);
    cbIgnoreMixedCase = box("cbIgnoreMixedCase", QStringLiteral("Ignore words in &MiXeD case"), options.ignoreMixedCase);
    cbIgnoreWordsWithNumbers =
        box("cbIgnoreWordsWithNumbers", QStringLiteral("Ignore words with &numbers"), options.ignoreWordsWithNumbers);
    cbIgnoreRepeatedWords =
        box("cbIgnoreRepeatedWords", QStringLiteral("Ignore &repeated words"), options.ignoreRepeatedWords);
    auto *general = new QGroupBox(QStringLiteral("General Options"), this);
    general->setObjectName(QStringLiteral("gbGeneralOptions"));
    auto *generalLayout = new QVBoxLayout(general);
    for (QCheckBox *b : {cbIgnoreUpperCase, cbIgnoreMixedCase, cbIgnoreWordsWithNumbers, cbIgnoreRepeatedWords})
        generalLayout->addWidget(b);

    const AutoCorrectOptions autoCorrect = checker->autoCorrectOptions();
    cbAutoCorrect = box("cbAutoCorrect", QStringLiteral("&AutoCorrect as you type"), autoCorrect.enabled);
    cbCorrectTwoInitialCapitals = box("cbCorrectTwoInitialCapitals", QStringLiteral("Correct &TWo INitial CApitals"),
                                      autoCorrect.correctTwoInitialCapitals);
    cbCapitalizeSentences = box("cbCapitalizeSentences", QStringLiteral("Capitalize first letter of &sentences"),
                                autoCorrect.capitalizeSentences);
    cbCorrectCapsLock = box("cbCorrectCapsLock", QStringLiteral("Correct accidental usage of cAPS &LOCK key"),
                            autoCorrect.correctCapsLock);
    auto *autoCorrectGroup = new QGroupBox(QStringLiteral("AutoCorrect Options"), this);
    autoCorrectGroup->setObjectName(QStringLiteral("gbAutoCorrectOptions"));
    auto *autoCorrectLayout = new QVBoxLayout(autoCorrectGroup);
    autoCorrectLayout->addWidget(cbAutoCorrect);
    // Each correction keeps its setting while auto-correct as a whole is off.
    for (QCheckBox *b : {cbCorrectTwoInitialCapitals, cbCapitalizeSentences, cbCorrectCapsLock}) {
        b->setEnabled(autoCorrect.enabled);
        // Only the enabled state follows the main box. The check marks stay as they are, and
        // accept() stores them even while the boxes are greyed out.
        connect(cbAutoCorrect, &QCheckBox::toggled, b, &QWidget::setEnabled);
        autoCorrectLayout->addWidget(b);
    }

    auto *dictionaries = new QGroupBox(QStringLiteral("Dictionaries"), this);
    dictionaries->setObjectName(QStringLiteral("gbDictionaries"));
    listDictionaries = new QListWidget(dictionaries);
    listDictionaries->setObjectName(QStringLiteral("listDictionaries"));
    // Each item is appended as it is created. The list must stay unsorted, or the rows would no
    // longer match the dictionary indexes that accept() relies on.
    for (int i = 0; i < checker->dictionaryCount(); ++i) {
        const DictionarySettings &d = checker->dictionary(i);
        auto *item = new QListWidgetItem(captionOf(d), listDictionaries);
        item->setToolTip(QDir::toNativeSeparators(d.path));
        item->setCheckState(d.enabled ? Qt::Checked : Qt::Unchecked);
        // A word list whose files were not found cannot be switched on; the
        // user's own list is made by the first word added.
        if (d.kind == DictionaryKind::Hunspell && !checker->isLoaded(i)) {
            item->setText(item->text() + QStringLiteral(" (not found)"));
            // Losing the checkable flag is also the sign by which accept() knows that the row's
            // state is not the user's choice.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        }
    }
    auto *dictionaryLayout = new QVBoxLayout(dictionaries);
    dictionaryLayout->addWidget(listDictionaries);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(autoCorrectGroup);
    layout->addWidget(dictionaries);
    layout->addWidget(buttons);
}

// Runs for OK through the button box's accepted signal. The settings are handed over before
// QDialog::accept() ends exec(), so a caller of edit() finds them in force when it returns.
void SpellOptionsDialog::accept()
{
    CheckOptions options;
    options.ignoreUpperCase = cbIgnoreUpperCase->isChecked();
    options.ignoreMixedCase = cbIgnoreMixedCase->isChecked();
    options.ignoreWordsWithNumbers = cbIgnoreWordsWithNumbers->isChecked();
    options.ignoreRepeatedWords = cbIgnoreRepeatedWords->isChecked();
    QList<bool> enabled;
    for (int i = 0; i < listDictionaries->count(); ++i) {
        const QListWidgetItem *item = listDictionaries->item(i);
        // A row that could not be switched keeps the checker's own setting. A dictionary that is
        // enabled but was not found thus stays enabled and is not turned off by pressing OK.
        enabled << (item->flags().testFlag(Qt::ItemIsUserCheckable) ? item->checkState() == Qt::Checked
                                                                     : m_checker->dictionary(i).enabled);
    }
    // The list holds one entry for each row, in dictionary order.
    m_checker->applyOptions(options, enabled);
    // These values are matched by position, so their order has to follow that of the fields in
    // AutoCorrectOptions; four booleans in the wrong order would still compile.
    m_checker->setAutoCorrectOptions({cbAutoCorrect->isChecked(), cbCorrectTwoInitialCapitals->isChecked(),
                                      cbCapitalizeSentences->isChecked(), cbCorrectCapsLock->isChecked()});
    QDialog::accept();
}

// Blocks until the dialog is closed. True means that OK was pressed, even if no setting was
// altered; SpellDialog then searches again from the word it shows.
bool SpellOptionsDialog::edit(SpellChecker *checker, QWidget *parent)
{
    SpellOptionsDialog dialog(checker, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace omspell

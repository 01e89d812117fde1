// The spelling dialog of the notes bar and the checker's options it reaches,
// in the running main window: the options change the underlines of the notes
// and of the full-window editor at once, and hold until the preferences are
// applied, which set the dictionaries up again.
#include "tests/request/mainwindow/CommandsFixture.h"
#include "tests/support/omSpellMarks.h"

#include "request/data/RequestDataModule.h"
#include "request/notes/NotesBar.h"
#include "request/notes/NotesEditorWindow.h"
#include "request/notes/NotesSpelling.h"
#include "request/prefs/PreferencesWindow.h"

#include "platform/data/omQuery.h"
#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omSpellDialog.h"
#include "platform/spell/omSpellOptionsDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace omtest {
namespace {

QStringList underlined(const QTextEdit *edit)
{
    return underlinedWords(*edit);
}

void click(QWidget &dialog, const char *button)
{
    auto *b = dialog.findChild<QPushButton *>(QLatin1String(button));
    ASSERT_TRUE(b && b->isEnabled()) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

TEST_F(CommandsTest, SpellingOptionsReachBothNotesEditorsAtOnceAndHoldUntilThePreferencesAreApplied)
{
    addRequest();
    start();
    window->show();  // sets the spelling up
    omdata::Query &requests = *DataModule1->sqlRequests;
    ASSERT_TRUE(requests.edit());
    requests.fieldByName(QStringLiteral("ServiceNotes"))
        .setValue(QStringLiteral("<p>The HOSUE canci\u00f3n pumpp leaks</p>"));
    window->barNotes->btnEditor->trigger();
    ASSERT_TRUE(HTMLEditor_VCL && HTMLEditor_VCL->isVisible());
    QTextEdit *notes = window->DBHtmlNotes;
    QTextEdit *full = HTMLEditor_VCL->HtmlEditor1;
    omspell::SpellChecker &checker = *window->Spelling->SpellChecker;
    ASSERT_TRUE(checker.isLoaded(NotesSpelling::SpanishDictionary));
    QCoreApplication::processEvents();  // the marks come once the word lists are read
    const QStringList asStarted{"HOSUE", "canci\u00f3n", "pumpp"};
    ASSERT_EQ(underlined(notes), asStarted);
    ASSERT_EQ(underlined(full), asStarted);

    // The notes bar's check, its Options, and back to the dialog.
    QStringList words, notesMarks, fullMarks, dictionaries;
    QTimer::singleShot(0, [&] {
        auto *spelling = qobject_cast<omspell::SpellDialog *>(QApplication::activeModalWidget());
        if (!spelling)
            return;
        words << spelling->currentWord();
        QTimer::singleShot(0, [&] {
            auto *options = qobject_cast<omspell::SpellOptionsDialog *>(QApplication::activeModalWidget());
            if (!options)
                return;
            for (int i = 0; i < options->listDictionaries->count(); ++i)
                dictionaries << options->listDictionaries->item(i)->text();
            QTest::mouseClick(options->cbIgnoreUpperCase, Qt::LeftButton);
            options->listDictionaries->item(NotesSpelling::SpanishDictionary)->setCheckState(Qt::Checked);
            click(*options, "btnOK");
            notesMarks = underlined(notes);
            fullMarks = underlined(full);
        });
        click(*spelling, "btnOptions");
        words << spelling->currentWord();
        click(*spelling, "btnCancel");
    });
    window->barNotes->btnSpellCheck->trigger();
    EXPECT_EQ(words, (QStringList{"HOSUE", "pumpp"}));
    EXPECT_EQ(dictionaries, (QStringList{"English (United States)", "Custom dictionary", "Spanish (Mexico)"}));
    EXPECT_EQ(notesMarks, QStringList{"pumpp"});
    EXPECT_EQ(fullMarks, QStringList{"pumpp"});
    EXPECT_TRUE(messages.shown.isEmpty()) << "a cancelled check says nothing";

    // Applying the preferences sets the dictionaries up again (Spanish off);
    // the check settings hold.
    window->btnAppProperties->trigger();
    ASSERT_TRUE(frmAppSettings);
    frmAppSettings->btnApply->click();
    ASSERT_TRUE(checker.isLoaded(NotesSpelling::SpanishDictionary));  // read again
    QCoreApplication::processEvents();
    EXPECT_FALSE(checker.dictionary(NotesSpelling::SpanishDictionary).enabled);
    EXPECT_TRUE(checker.options().ignoreUpperCase);
    const QStringList afterPreferences{"canci\u00f3n", "pumpp"};
    EXPECT_EQ(underlined(notes), afterPreferences);
    EXPECT_EQ(underlined(full), afterPreferences);
    frmAppSettings->close();
    HTMLEditor_VCL->hide();
    requests.cancel();
}

}  // namespace omtest

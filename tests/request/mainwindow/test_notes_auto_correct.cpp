// Auto-correct in the running main window: what the requester types in the
// request notes and in the full-window notes editor is corrected, one undo
// step at a time, while the notes loaded with the request stay as stored;
// the spelling options switch it off until the program ends, applying the
// preferences included.
#include "tests/request/mainwindow/CommandsFixture.h"
#include "tests/support/omTyping.h"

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
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace omtest {
namespace {

// The text of the request's stored notes, as far as the data module has it.
QString storedNotes()
{
    return DataModule1->sqlRequests->fieldByName(QStringLiteral("ServiceNotes")).value().toString();
}

void typeAtEnd(QTextEdit *editor, const char *keys)
{
    editor->moveCursor(QTextCursor::End);
    typeKeys(editor, QString::fromUtf8(keys));
}

void undo(QTextEdit *editor)
{
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
}

}  // namespace

TEST_F(CommandsTest, WhatIsTypedInEitherNotesEditorIsAutoCorrectedUntilTheOptionsSwitchItOff)
{
    addRequest();
    exec(QStringLiteral("update Requests set ServiceNotes = '<p>Pumpp tHE</p>'"));
    start();
    window->show();  // sets the spelling up
    omdata::Query &requests = *DataModule1->sqlRequests;
    QTextEdit *notes = window->DBHtmlNotes;

    typeAtEnd(notes, " valve leaks. it drips. wATER ");  // the first key starts the edit
    EXPECT_TRUE(requests.isEditing());
    EXPECT_EQ(notes->toPlainText(), "Pumpp tHE valve leaks. It drips. Water ");
    EXPECT_TRUE(storedNotes().contains("It drips. Water ")) << storedNotes().toStdString();
    undo(notes);
    EXPECT_EQ(notes->toPlainText(), "Pumpp tHE valve leaks. It drips. wATER ");
    EXPECT_TRUE(storedNotes().contains("drips. wATER ")) << storedNotes().toStdString();

    window->barNotes->btnEditor->trigger();
    ASSERT_TRUE(HTMLEditor_VCL && HTMLEditor_VCL->isVisible());
    QTextEdit *full = HTMLEditor_VCL->HtmlEditor1;
    typeAtEnd(full, "\nsee THe ");
    EXPECT_TRUE(full->toPlainText().endsWith("wATER \nSee The ")) << full->toPlainText().toStdString();
    undo(full);
    EXPECT_TRUE(full->toPlainText().endsWith("wATER \nSee THe ")) << full->toPlainText().toStdString();
    HTMLEditor_VCL->hide();

    // Auto-correct off in the options of the notes bar's spelling check.
    bool optionsShown = false;
    QTimer::singleShot(0, [&] {
        auto *spelling = qobject_cast<omspell::SpellDialog *>(QApplication::activeModalWidget());
        if (!spelling)
            return;
        QTimer::singleShot(0, [&] {
            auto *options = qobject_cast<omspell::SpellOptionsDialog *>(QApplication::activeModalWidget());
            if (!options)
                return;
            optionsShown = options->cbAutoCorrect->isChecked();
            QTest::mouseClick(options->cbAutoCorrect, Qt::LeftButton);
            QTest::mouseClick(options->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        QTest::mouseClick(spelling->findChild<QPushButton *>(QStringLiteral("btnOptions")), Qt::LeftButton);
        QTest::mouseClick(spelling->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    window->barNotes->btnSpellCheck->trigger();
    ASSERT_TRUE(optionsShown);

    // Applying the preferences sets the dictionaries up again; the setting holds.
    window->btnAppProperties->trigger();
    ASSERT_TRUE(frmAppSettings);
    frmAppSettings->btnApply->click();
    frmAppSettings->close();
    notes->setPlainText(QString());
    typeAtEnd(notes, "hELLO tHE end. the ");
    EXPECT_EQ(notes->toPlainText(), "hELLO tHE end. the ");
    window->barNotes->btnEditor->trigger();
    full->clear();
    typeAtEnd(full, "hELLO ");
    EXPECT_EQ(full->toPlainText(), "hELLO ");
    HTMLEditor_VCL->hide();
    requests.cancel();
}

}  // namespace omtest

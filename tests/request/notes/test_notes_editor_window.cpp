#include "request/notes/AddImageDialog.h"
#include "request/notes/NotesEditorWindow.h"
#include "platform/htmledit/omHtmlElements.h"
#include "tests/support/omRecordingMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>

namespace {

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.PickSaveFile = [this] { return saveAnswer; };
        window.PickOpenFile = [this] { return openAnswer; };
    }
    void TearDown() override { window.hide(); }
    bool enabled(const char *name) const { return window.findChild<QAction *>(QLatin1String(name))->isEnabled(); }
    QString plain() const { return window.HtmlEditor1->toPlainText(); }

    omtest::RecordingMessages messages;
    THTMLEditor_VCL window;
    QTextEdit source;
    QString saveAnswer;
    QString openAnswer;
};

}  // namespace

TEST_F(EditorWindowTest, AnEmptySourceLoadsAsOneEmptyParagraphAndIsMarkedModified)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.HtmlEditor1->document()->toRawText(), QString(QChar(0xa0)));
    EXPECT_TRUE(window.HtmlEditor1->isModified());
    EXPECT_EQ(window.lModified->text(), "Modified");
    EXPECT_EQ(window.lSize->text(), NotesSizeText(window.HtmlEditor1->outerHtml()));
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsHTMLEditor);
}

TEST_F(EditorWindowTest, SizesCountTwoBytesPerCharacterWithSeparators)
{
    EXPECT_EQ(NotesSizeText(QString(1000, QLatin1Char('x'))), "2,000");
    EXPECT_EQ(NotesSizeText(QString()), "0");
    EXPECT_EQ(NotesSizeText(QString(500000, QLatin1Char('x'))), "1,000,000");
    EXPECT_EQ(window.SourceSizeText(), "0");   // no source yet
}

TEST_F(EditorWindowTest, AReadOnlyViewerDisablesEditingAndClosesWithoutAsking)
{
    source.setHtml(QStringLiteral("<p>Replaced the <b>seal</b></p>"));
    window.SetupHTMLEditor(&source, false);
    window.LoadEditor();
    EXPECT_TRUE(window.HtmlEditor1->isReadOnly());
    EXPECT_FALSE(window.HtmlEditor1->isModified());
    for (const char *name : {"sbSpell", "sbSave", "sbOpen", "sbMergeCells", "sbAddImage2"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(window.cbAddCheck->isEnabled());
    EXPECT_TRUE(window.FormCloseQuery());
    EXPECT_TRUE(messages.shown.isEmpty());

    window.SetupHTMLEditor(&source, true);
    for (const char *name : {"sbSpell", "sbSave", "sbOpen", "sbMergeCells", "sbAddImage2"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("sbPrint"));
}

TEST_F(EditorWindowTest, RawModeRoundTripAndItsRefusals)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    messages.answers = {omui::Button::No};
    window.cbEditRawHTML->setChecked(true);   // warning refused: box unticked silently
    EXPECT_FALSE(window.cbEditRawHTML->isChecked());
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsHTMLEditor);
    EXPECT_EQ(messages.shown.size(), 1);

    messages.answers = {omui::Button::Yes};
    window.cbEditRawHTML->setChecked(true);
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsTextEditor);
    EXPECT_TRUE(window.mRawHTML->toPlainText().contains(QStringLiteral("<html")));

    window.mRawHTML->setPlainText(QStringLiteral("<p>Typed as HTML</p>"));
    messages.answers = {omui::Button::Cancel};
    EXPECT_FALSE(window.FormCloseQuery());   // leaving raw mode refused: stays open
    EXPECT_TRUE(window.cbEditRawHTML->isChecked());

    // Yes loads the memo into the document before the save question.
    messages.shown.clear();
    QString documentAtQuestion;
    struct Answerer : omui::MessageService {
        std::function<omui::Button(const omui::MessageRequest &)> f;
        omui::Button show(const omui::MessageRequest &r) override { return f(r); }
    } answerer;
    answerer.f = [&](const omui::MessageRequest &r) {
        if (r.text == QLatin1String("Do you want to save your changes?")) {
            documentAtQuestion = plain();
            return omui::Button::No;
        }
        return omui::Button::Yes;
    };
    omui::setMessageService(&answerer);
    EXPECT_TRUE(window.FormCloseQuery());
    omui::setMessageService(&messages);
    EXPECT_EQ(documentAtQuestion, "Typed as HTML");
    EXPECT_EQ(window.pcBackground->currentWidget(), window.tsHTMLEditor);
}

TEST_F(EditorWindowTest, WithoutASourceClosingOffersSaveAsAndACancelKeepsTheWindow)
{
    window.HtmlEditor1->setOuterHtml(QStringLiteral("<p>Loose notes</p>"));
    window.HtmlEditor1->setModified(true);
    saveAnswer.clear();
    EXPECT_FALSE(window.FormCloseQuery());

    QTemporaryDir dir;
    saveAnswer = dir.filePath(QStringLiteral("notes.htm"));
    EXPECT_TRUE(window.FormCloseQuery());
    QFile f(saveAnswer);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Loose notes"));

    saveAnswer = dir.filePath(QStringLiteral("missing/folder/notes.htm"));
    EXPECT_FALSE(window.FormCloseQuery());   // a failed write is reported and keeps the window
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().text.contains(QStringLiteral("could not be written")));
}

TEST_F(EditorWindowTest, OpenLoadsHtmlAndRefusesWordFormatsWithAMessage)
{
    QTemporaryDir dir;
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    openAnswer = dir.filePath(QStringLiteral("in.html"));
    QFile f(openAnswer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"(<p>Opened <input type="checkbox" value="v" checked> done</p>)");
    f.close();
    window.sbOpenClick();
    EXPECT_EQ(plain(), QStringLiteral("Opened \u2611 done"));
    EXPECT_TRUE(window.HtmlEditor1->isModified());

    openAnswer = dir.filePath(QStringLiteral("letter.docx"));
    window.sbOpenClick();
    EXPECT_EQ(plain(), QStringLiteral("Opened \u2611 done"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, "Files of type .docx cannot be opened in the notes editor.");
}

TEST_F(EditorWindowTest, CheckboxButtonInsertsOneBoxOrATableOfTheSelectedLines)
{
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    window.HtmlEditor1->setOuterHtml(QString());
    window.cbAddCheck->setText(QStringLiteral("Check oil"));
    window.cbAddCheckPropertiesButtonClick();
    EXPECT_TRUE(plain().startsWith(QStringLiteral("\u2610 Check oil")));

    window.HtmlEditor1->setOuterHtml(QStringLiteral("<p>One</p><p>Two</p><p>Three</p>"));
    QTextCursor all(window.HtmlEditor1->document());
    all.select(QTextCursor::Document);
    window.HtmlEditor1->setTextCursor(all);
    window.cbAddCheckPropertiesButtonClick();
    QTextCursor at(window.HtmlEditor1->document());
    QTextTable *table = nullptr;
    for (QTextBlock b = window.HtmlEditor1->document()->begin(); b.isValid() && !table; b = b.next()) {
        at.setPosition(b.position());
        table = at.currentTable();
    }
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->cellAt(2, 1).firstCursorPosition().block().text(), "Three");
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("\u2610"));
    EXPECT_TRUE(window.HtmlEditor1->toggleCheckboxAt(table->cellAt(0, 0).firstPosition()));
    EXPECT_EQ(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("\u2611"));
}

TEST_F(EditorWindowTest, ImagesAreLinkedEmbeddedOrSetAsBackground)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("pump.png"));
    QImage(3, 2, QImage::Format_RGB32).save(png);
    window.SetupHTMLEditor(&source, true);
    window.LoadEditor();
    const auto insert = [&](const std::function<void(TAddImageForm &)> &fill) {
        window.RunAddImageForm = [fill](TAddImageForm &form) {
            fill(form);
            return true;
        };
        window.sbAddImage2Click();
    };
    insert([&](TAddImageForm &f) {
        f.FileNameEdit->setText(png);
        f.WidthEdit->setValue(40);
        f.AlignRight->setChecked(true);
    });
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("src=\"file://") + png + "\""));
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("width=\"40\"")));

    insert([&](TAddImageForm &f) {
        f.FileNameEdit->setText(png);
        f.EmbedBox->setChecked(true);
    });
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("src=\"data:image/png;base64,")));

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("not an image");
    t.close();
    const QString before = window.HtmlEditor1->outerHtml();
    insert([&](TAddImageForm &f) {
        f.FileNameEdit->setText(text);
        f.EmbedBox->setChecked(true);
    });
    EXPECT_EQ(window.HtmlEditor1->outerHtml(), before);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().text.contains(QStringLiteral("is not an image")));

    window.HtmlEditor1->insertTable(2, 2);
    insert([&](TAddImageForm &f) {
        EXPECT_EQ(f.ElementCombo->count(), 3);   // td, table, body
        f.URLEdit->setText(QStringLiteral("example.com/bg.png"));
        f.AlignBackground->setChecked(true);
        f.ElementCombo->setCurrentIndex(2);
    });
    EXPECT_TRUE(window.HtmlEditor1->outerHtml().contains(QStringLiteral("background=\"http://example.com/bg.png\"")));
}

TEST(AddImageForm, OkNeedsAFileOrAnAddressAndBackgroundShowsTheElements)
{
    TAddImageForm form;
    EXPECT_FALSE(form.FormCloseQuery(QDialog::Accepted));
    EXPECT_TRUE(form.FormCloseQuery(QDialog::Rejected));
    form.URLEdit->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.FormCloseQuery(QDialog::Accepted));
    form.FileNameEdit->setText(QStringLiteral("a.png"));
    EXPECT_TRUE(form.FormCloseQuery(QDialog::Accepted));

    form.show();
    EXPECT_FALSE(form.ElementCombo->isVisible());
    form.AlignBackground->setChecked(true);
    EXPECT_TRUE(form.ElementCombo->isVisible());
    form.AlignLeft->setChecked(true);
    EXPECT_FALSE(form.ElementCombo->isVisible());
    EXPECT_EQ(ImageAlignText(form), "left");

    form.PickFile = [](const QString &current) { return current + QStringLiteral(".chosen"); };
    form.SelectFileBtnClick();
    EXPECT_EQ(form.FileNameEdit->text(), "a.png.chosen");
}

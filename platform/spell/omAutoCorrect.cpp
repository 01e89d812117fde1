#include "platform/spell/omAutoCorrect.h"

#include "platform/spell/omCaseCorrection.h"
#include "platform/spell/omSpellChecker.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace omspell {

namespace {

bool printable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

AutoCorrect *AutoCorrect::attach(SpellChecker *checker, QTextEdit *editor)
{
    if (auto *existing = editor->findChild<AutoCorrect *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new AutoCorrect(checker, editor);
}

AutoCorrect::AutoCorrect(SpellChecker *checker, QTextEdit *editor)
    : QObject(editor), m_checker(checker), m_editor(editor)
{
    follow(editor->document());
    editor->installEventFilter(this);
}

void AutoCorrect::follow(QTextDocument *document)
{
    if (m_document == document)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    connect(document, &QTextDocument::contentsChange, this, &AutoCorrect::contentsChange);
    resetRun();
}

AutoCorrect::Typed AutoCorrect::typedBy(const QEvent &event)
{
    if (event.type() == QEvent::InputMethod) {
        const auto &input = static_cast<const QInputMethodEvent &>(event);
        if (input.replacementLength() == 0 && printable(input.commitString()))
            return {Typed::Text, input.commitString()};
        return {};
    }
    if (event.type() != QEvent::KeyPress)
        return {};
    const auto &key = static_cast<const QKeyEvent &>(event);
    const Qt::KeyboardModifiers mods = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier)
        return {};  // a command: what it changes ends the run of typing
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return {Typed::LineEnd, QString()};
    if (key.key() == Qt::Key_Backspace)
        return {Typed::Backspace, QString()};
    return printable(key.text()) ? Typed{Typed::Text, key.text()} : Typed{};
}

bool AutoCorrect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor || m_delivering || m_editor->isReadOnly())
        return false;
    const Typed typing = typedBy(*event);
    if (typing.kind == Typed::Nothing)
        return false;
    // The editor takes the event now, so that the word it finishes is
    // corrected before the next key; whether it took it decides, as usual,
    // whether the window around it sees the event.
    follow(m_editor->document());
    m_changes.clear();
    {
        const QScopedValueRollback delivering(m_delivering, true);
        static_cast<QObject *>(m_editor)->event(event);
    }
    typed(typing);
    return true;
}

void AutoCorrect::contentsChange(int position, int removed, int added)
{
    if (m_correcting)
        return;
    if (m_delivering)
        m_changes.append({position, removed, added});
    else
        resetRun();  // pasted, loaded, set, undone: not typed
}

void AutoCorrect::typed(const Typed &typing)
{
    const int at = m_editor->textCursor().position();
    if (m_changes.isEmpty())
        return;  // the key changed nothing (a line end ending a list)
    // What came in or went out, all told (an input method reports its whole
    // paragraph changed).
    int net = 0;
    for (const Change &c : m_changes)
        net += c.added - c.removed;
    if (typing.kind == Typed::Backspace) {
        if (net == -1 && at >= m_runStart && at + 1 == m_runEnd)
            m_runEnd = at;
        else
            resetRun();
        return;
    }
    const int length = typing.kind == Typed::LineEnd ? 1 : int(typing.text.size());
    const int from = at - length;
    QTextCursor inserted(m_document);
    inserted.setPosition(std::max(from, 0));
    inserted.setPosition(at, QTextCursor::KeepAnchor);
    const QString text = inserted.selectedText();
    const bool asTyped = from >= 0 && (typing.kind == Typed::LineEnd
                                           ? text == QChar(QChar::ParagraphSeparator) ||
                                                 text == QChar(QChar::LineSeparator)
                                           : text == typing.text);
    if (!asTyped) {
        resetRun();
        return;
    }
    if (net != length || from != m_runEnd)
        m_runStart = from;  // typed over a selection, or somewhere else
    m_runEnd = at;
    if (typing.kind == Typed::LineEnd || finishesWord(text.back()))
        correctWordBefore(at - 1);
}

void AutoCorrect::correctWordBefore(int finisher)
{
    if (!m_checker)
        return;
    const QTextBlock block = m_document->findBlock(finisher);
    const std::optional<CaseCorrection> correction =
        caseCorrection(block.text(), finisher - block.position(), m_checker->autoCorrectOptions(),
                       [this](const QString &word) { return m_checker->knowsWord(word); });
    if (!correction)
        return;
    const int start = block.position() + correction->start;
    if (start < m_runStart || start + int(correction->text.size()) > m_runEnd)
        return;  // not all of it typed now
    const QString was = block.text().mid(correction->start, correction->text.size());
    const QScopedValueRollback correcting(m_correcting, true);
    QTextCursor c(m_document);
    c.setPosition(finisher + 1);  // undone, the correction leaves the caret here, after what was typed
    c.beginEditBlock();
    for (int i = 0; i < correction->text.size(); ++i) {
        if (correction->text.at(i) == was.at(i))
            continue;
        c.setPosition(start + i);
        c.setPosition(start + i + 1, QTextCursor::KeepAnchor);
        c.insertText(correction->text.at(i), c.charFormat());  // the letter's own format
    }
    c.endEditBlock();
}

}  // namespace omspell

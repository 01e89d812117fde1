/*
 * Walks the misspelt and repeated words of one QTextEdit and lets the user settle each in a modal
 * dialog. run() calls findNext(), which leaves the found word's place, text and sentence in
 * members that showProblem() and the button handlers work from. A handler that settles the word
 * edits the document or tells the checker, sets m_next and calls advance(), which searches again
 * or closes the dialog as accepted. The handlers' edits go through replace() and are recorded in
 * m_changes for Undo. Positions that must survive an edit are QTextCursors; the int ones hold only
 * until the next edit.
 */
#include "platform/spell/omSpellDialog.h"

#include "platform/spell/omSpellOptionsDialog.h"
#include "platform/spell/omWords.h"
#include "platform/ui/omMessages.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace omspell {

namespace {

// Characters of a paragraph shown at most on each side of the word, so that a
// paragraph without full stops still shows a short piece around it.
constexpr int kContext = 200;

bool endsSentence(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?');
}

// The sentence of a paragraph's text around the word from start to end.
std::pair<int, int> sentenceAround(const QString &text, int start, int end)
{
    // In "One. Two thre four." the word thre lies at 9 to 13. Going back stops at 4, where a space
    // follows the full stop, and skipping the space gives 5. Going forward stops at the full stop
    // at 18 and takes it in, so the result is 5 to 19, "Two thre four.".
    const int first = std::max(0, start - kContext);
    int from = start;
    // A full stop counts only with white space after it, so the point in 3.5 does not split a
    // sentence.
    while (from > first && !(endsSentence(text[from - 1]) && text[from].isSpace()))
        --from;
    if (from == first && first > 0)  // cut short: begin at a word
        while (from < start && !text[from].isSpace())
            ++from;
    while (from < start && text[from].isSpace())
        ++from;
    // When no sentence end comes before this limit and the paragraph goes on, the piece is cut
    // back to the last white space so that it does not stop inside a word, but never to before the
    // end of the word itself.
    const int last = std::min(int(text.size()), end + kContext);
    int to = end;
    while (to < last && !(endsSentence(text[to]) && (to + 1 == text.size() || text[to + 1].isSpace())))
        ++to;
    if (to < last)
        ++to;  // the full stop belongs to the sentence
    else if (last < text.size())
        while (to > end && !text[to - 1].isSpace())
            --to;
    while (to > end && text[to - 1].isSpace())
        --to;
    return {from, to};
}

}  // namespace

SpellDialog::SpellDialog(SpellChecker *checker, QTextEdit *editor, QWidget *parent)
    : QDialog(parent), m_checker(checker), m_editor(editor)
{
    setObjectName(QStringLiteral("SpellDialog"));
    setWindowTitle(QStringLiteral("Spelling"));
    // A QPushButton in a dialog is auto-default unless told otherwise and would take Enter while
    // it has the focus. With that off, Enter goes to btnChange, the one default button.
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    lblNotInDictionary = new QLabel(QStringLiteral("Not in Dictionary:"), this);
    lblNotInDictionary->setObjectName(QStringLiteral("lblNotInDictionary"));
    editNotInDictionary = new QTextEdit(this);
    editNotInDictionary->setObjectName(QStringLiteral("editNotInDictionary"));
    editNotInDictionary->setAcceptRichText(false);
    editNotInDictionary->setTabChangesFocus(true);
    editNotInDictionary->setMinimumWidth(360);
    editNotInDictionary->setFixedHeight(editNotInDictionary->fontMetrics().lineSpacing() * 4 + 12);
    editNotInDictionary->installEventFilter(this);
    lblNotInDictionary->setBuddy(editNotInDictionary);
    listSuggestions = new QListWidget(this);
    listSuggestions->setObjectName(QStringLiteral("listSuggestions"));
    auto *lblSuggestions = new QLabel(QStringLiteral("Suggestio&ns:"), this);
    lblSuggestions->setBuddy(listSuggestions);
    btnIgnoreOnce = button("btnIgnoreOnce", QStringLiteral("&Ignore Once"));
    btnIgnoreAll = button("btnIgnoreAll", QStringLiteral("I&gnore All"));
    btnAddToDictionary = button("btnAddToDictionary", QStringLiteral("&Add to Dictionary"));
    btnChange = button("btnChange", QStringLiteral("&Change"));
    btnChangeAll = button("btnChangeAll", QStringLiteral("Change A&ll"));
    btnUndo = button("btnUndo", QStringLiteral("&Undo"));
    btnOptions = button("btnOptions", QStringLiteral("&Options..."));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    btnChange->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblNotInDictionary, 0, 0);
    grid->addWidget(editNotInDictionary, 1, 0, 3, 1);
    grid->addWidget(btnIgnoreOnce, 1, 1);
    grid->addWidget(btnIgnoreAll, 2, 1);
    grid->addWidget(btnAddToDictionary, 3, 1, Qt::AlignTop);
    grid->addWidget(lblSuggestions, 4, 0);
    grid->addWidget(listSuggestions, 5, 0, 3, 1);
    grid->addWidget(btnChange, 5, 1);
    grid->addWidget(btnChangeAll, 6, 1, Qt::AlignTop);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnOptions);
    bottom->addWidget(btnUndo);
    bottom->addStretch();
    grid->addLayout(bottom, 8, 0);
    grid->addWidget(btnCancel, 8, 1);

    connect(btnIgnoreOnce, &QPushButton::clicked, this, &SpellDialog::ignoreOnceClick);
    connect(btnIgnoreAll, &QPushButton::clicked, this, &SpellDialog::ignoreAllClick);
    connect(btnAddToDictionary, &QPushButton::clicked, this, &SpellDialog::addToDictionaryClick);
    connect(btnChange, &QPushButton::clicked, this, &SpellDialog::changeClick);
    connect(btnChangeAll, &QPushButton::clicked, this, &SpellDialog::changeAllClick);
    connect(btnUndo, &QPushButton::clicked, this, &SpellDialog::undoClick);
    connect(btnOptions, &QPushButton::clicked, this, &SpellDialog::optionsClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both this signal and currentRowChanged lead to updateButtons(). Code here that rewrites
    // either widget therefore blocks its signals and refreshes the buttons once, when the state is
    // whole again.
    connect(editNotInDictionary, &QTextEdit::textChanged, this, &SpellDialog::sentenceChanged);
    connect(listSuggestions, &QListWidget::currentRowChanged, this, &SpellDialog::updateButtons);
    // A suggestion chosen after an edit of the sentence takes the edit back:
    // the last thing the user picked is what Change uses.
    connect(listSuggestions, &QListWidget::itemClicked, this, [this] {
        if (sentenceEdited())
            showSentence();
    });
    connect(listSuggestions, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (editable() && m_suggestionWords.contains(item->text()))
            replaceWord(item->text());
    });

    // Without an editor m_stop stays a null cursor; findNext() then returns false before it reads
    // it.
    if (editor) {
        m_next = editor->textCursor().selectionStart();
        m_stop = cursorAt(m_next);
    }
}

// A cursor moves along with edits made before it. Keeping the position on insert makes it also
// stay in front of text inserted exactly at it: when the word at 10 is replaced, the cursor still
// stands at 10, not after the new word. m_stop and Change::resumeAt rely on this.
QTextCursor SpellDialog::cursorAt(int position) const
{
    QTextCursor c(m_editor->document());
    c.setPosition(position);
    c.setKeepPositionOnInsert(true);
    return c;
}

bool SpellDialog::editable() const
{
    return m_editor && !m_editor->isReadOnly();
}

// Each pass scans from the block that holds m_next up to a limit. It ends with a problem shown,
// with a remembered Change All applied and the scan begun afresh, or with nothing found, which
// leads to the single wrap to the start.
bool SpellDialog::findNext()
{
    // An empty m_word means that no word is shown; sentenceEdited() then answers false.
    m_word.clear();
    if (!m_editor)
        return false;
    QTextDocument *doc = m_editor->document();
    for (;;) {
        // Read again on every pass, because a replacement made before m_stop moves it: with 4
        // letters changed to 6, a stop at 50 becomes 52.
        const int limit = m_wrapped ? m_stop.position() : doc->characterCount();
        bool changedOne = false;
        for (QTextBlock b = doc->findBlock(m_next); !changedOne && b.isValid() && b.position() < limit;
             b = b.next()) {
            const QString text = b.text();
            for (const SpellProblem &p : m_checker->problemsIn(text)) {
                const int start = b.position() + p.word.start;
                // The first block is scanned whole, so that words are seen in their context;
                // problems before m_next in it are already settled.
                if (start < m_next)
                    continue;
                if (start >= limit)
                    break;
                const QString word = text.mid(p.word.start, p.word.length);
                const std::optional<QString> changeTo =
                    p.kind == SpellProblem::Misspelt && editable() ? m_checker->changeAllReplacement(word)
                                                                   : std::nullopt;
                if (changeTo) {  // changed before with Change All: changed again without asking
                    replace(start, start + p.word.length, *changeTo);
                    // The search goes on behind the new text, so a replacement that is itself
                    // reported cannot be changed over and over. The block's text and problem list
                    // are out of date now, hence the break and the new pass.
                    m_next = start + int(changeTo->size());
                    changedOne = true;
                    break;
                }
                const auto [from, to] = sentenceAround(text, p.word.start, p.word.start + p.word.length);
                m_kind = p.kind;
                m_start = m_next = start;
                // The problem's offsets count from the start of its block, those kept in members
                // from the start of the document. Only m_wordInSentence counts from the sentence:
                // a word at 9 in a sentence from 5 gives 4.
                m_removeFrom = b.position() + p.previousWordEnd;
                m_word = word;
                m_sentenceStart = b.position() + from;
                m_sentence = text.mid(from, to - from);
                m_wordInSentence = p.word.start - from;
                showProblem();
                return true;
            }
        }
        if (changedOne)
            continue;
        // A check that began at position 0 has covered everything in its first pass, so there is
        // nothing to wrap to.
        if (m_wrapped || m_stop.position() == 0)
            return false;
        m_wrapped = true;
        m_next = 0;
    }
}

// Needs the members findNext() has just filled in. The word is selected in the editor first, since
// keepWordInSight() measures from the editor's cursor.
void SpellDialog::showProblem()
{
    QTextCursor c(m_editor->document());
    c.setPosition(m_start);
    c.setPosition(m_start + int(m_word.size()), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(c);
    m_editor->ensureCursorVisible();
    lblNotInDictionary->setText(isRepeatedWord() ? QStringLiteral("Repeated Word:")
                                                 : QStringLiteral("Not in Dictionary:"));
    m_suggestionWords = isRepeatedWord() ? QStringList() : m_checker->suggestions(m_word);
    {
        const QSignalBlocker quiet(listSuggestions);
        listSuggestions->clear();
        listSuggestions->addItems(m_suggestionWords);
        if (!m_suggestionWords.isEmpty()) {
            listSuggestions->setCurrentRow(0);
        } else if (!isRepeatedWord()) {
            // This row only informs. It is not in m_suggestionWords, which is how
            // chosenSuggestion() and the double click tell it from a real suggestion.
            auto *none = new QListWidgetItem(QStringLiteral("(No Spelling Suggestions)"), listSuggestions);
            none->setFlags(Qt::NoItemFlags);
        }
    }
    listSuggestions->setEnabled(!isRepeatedWord());
    showSentence();
    keepWordInSight();
}

void SpellDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // run() finds the first word before the dialog is visible, when keepWordInSight() does
    // nothing, so the call is made up for here.
    keepWordInSight();
}

bool SpellDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the sentence changes, as in the rest of the dialog: a sentence
    // does not take a new paragraph.
    if (watched == editNotInDictionary && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (btnChange->isEnabled())
                btnChange->click();
            // The key is swallowed even while Change is disabled, or the text box would insert a
            // paragraph break.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SpellDialog::keepWordInSight()
{
    // The dialog moves above or below the word it shows when it covers it.
    if (!isVisible() || !m_editor || !m_editor->isVisible())
        return;
    // The cursor stands at the end of the selected word. Its thin rectangle is widened by 120
    // pixels on each side to stand for the word and some text around it.
    const QRect at = m_editor->cursorRect();
    const QRect word(m_editor->viewport()->mapToGlobal(at.topLeft()) - QPoint(120, 0), QSize(at.width() + 240, at.height()));
    // Before the window manager has framed the dialog its title bar is not
    // counted yet: a title bar's height is allowed for.
    QRect frame = frameGeometry();
    if (frame == geometry())
        frame.setTop(frame.top() - style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) - 8);
    if (!frame.intersects(word) || !screen())
        return;
    const QRect space = screen()->availableGeometry();
    // Below the word is preferred. With the word from 780 to 800, a frame 400 high and a screen
    // ending at 1039, 812 + 400 does not fit, so the top becomes 780 - 12 - 400 = 368.
    int top = word.bottom() + 12;
    if (top + frame.height() > space.bottom())
        top = word.top() - 12 - frame.height();
    // Only the height changes. The move is the distance from the present frame top to the wanted
    // one, which is never above the screen's usable area, so the title bar stays within reach.
    move(pos() + QPoint(0, std::max(space.top(), top) - frame.top()));
}

void SpellDialog::sentenceChanged()
{
    // An edited sentence is what Change uses: no suggestion stays chosen.
    if (sentenceEdited() && listSuggestions->currentRow() >= 0) {
        const QSignalBlocker quiet(listSuggestions);
        listSuggestions->setCurrentRow(-1);
    }
    updateButtons();
}

// Fills the box afresh from m_sentence with the word in red, which also serves as "Undo Edit". The
// first suggestion is chosen again if an edit had cleared the choice.
void SpellDialog::showSentence()
{
    {
        // Half-built text differs from m_sentence and would count as an edit, which clears the
        // chosen suggestion.
        const QSignalBlocker quiet(editNotInDictionary);
        editNotInDictionary->clear();
        QTextCursor c(editNotInDictionary->document());
        QTextCharFormat marked;
        marked.setForeground(Qt::red);
        c.insertText(m_sentence.left(m_wordInSentence), QTextCharFormat());
        c.insertText(m_word, marked);
        const int afterWord = c.position();
        c.insertText(m_sentence.mid(m_wordInSentence + m_word.size()), QTextCharFormat());
        c.setPosition(afterWord);
        editNotInDictionary->setTextCursor(c);
        // Otherwise the box's own undo could take away the sentence just put in.
        editNotInDictionary->document()->clearUndoRedoStacks();
    }
    if (listSuggestions->currentRow() < 0 && !m_suggestionWords.isEmpty()) {
        const QSignalBlocker quiet(listSuggestions);
        listSuggestions->setCurrentRow(0);
    }
    updateButtons();
}

// Raw text is compared because toPlainText() turns no-break spaces into ordinary ones, and a
// sentence holding one would look edited at once.
bool SpellDialog::sentenceEdited() const
{
    return !m_word.isEmpty() && editNotInDictionary->document()->toRawText() != m_sentence;
}

std::optional<QString> SpellDialog::editedWordOnly() const
{
    const QString edited = editNotInDictionary->document()->toRawText();
    const QString before = m_sentence.left(m_wordInSentence);
    const QString after = m_sentence.mid(m_wordInSentence + m_word.size());
    // The length test keeps the two parts from overlapping. With "x " before and " y" after the
    // word, the edit "x y" passes both other tests, yet has 3 characters where the parts need 4.
    // An empty result is valid and means that the word was deleted.
    if (edited.size() < before.size() + after.size() || !edited.startsWith(before) || !edited.endsWith(after))
        return std::nullopt;
    return edited.mid(before.size(), edited.size() - before.size() - after.size());
}

QString SpellDialog::chosenSuggestion() const
{
    const QListWidgetItem *item = listSuggestions->currentItem();
    return item && m_suggestionWords.contains(item->text()) ? item->text() : QString();
}

// Works out captions and states from the edit, the kind of problem, the chosen suggestion and the
// recorded changes. The click handlers test the same conditions again, so a caption and what its
// button does must be changed together.
void SpellDialog::updateButtons()
{
    const bool edited = sentenceEdited();
    const bool repeated = isRepeatedWord();
    const bool suggestion = !chosenSuggestion().isEmpty();
    btnIgnoreOnce->setText(edited ? QStringLiteral("Undo &Edit") : QStringLiteral("&Ignore Once"));
    btnIgnoreAll->setEnabled(!edited);
    btnAddToDictionary->setEnabled(!edited && !repeated && m_checker->hasUserDictionary());
    btnChange->setText(repeated && !edited ? QStringLiteral("&Delete") : QStringLiteral("&Change"));
    btnChange->setEnabled(editable() && (edited || repeated || suggestion));
    btnChangeAll->setEnabled(editable() && !repeated && (edited || suggestion));
    btnUndo->setEnabled(!m_changes.isEmpty());
    btnCancel->setText(m_changes.isEmpty() ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

// Accepting, unlike Cancel, makes run() report the check as complete.
void SpellDialog::advance()
{
    if (!findNext())
        accept();
}

void SpellDialog::ignoreOnceClick()
{
    if (sentenceEdited()) {  // "Undo Edit"
        showSentence();
        return;
    }
    m_next = m_start + int(m_word.size());
    advance();
}

void SpellDialog::ignoreAllClick()
{
    if (isRepeatedWord())
        m_checker->ignoreRepeats(m_word);
    else
        m_checker->ignoreAll(m_word);
    m_next = m_start + int(m_word.size());
    advance();
}

void SpellDialog::addToDictionaryClick()
{
    // A failure is reported, but the check still goes on behind the word, as after Ignore Once.
    if (!m_checker->addToUserDictionary(m_word))
        omui::showMessage(QStringLiteral("Spelling"), m_checker->errorText(), omui::Icon::Error);
    m_next = m_start + int(m_word.size());
    advance();
}

void SpellDialog::changeClick()
{
    if (!editable())
        return;
    // The order matters: an edited sentence wins over deleting a repeated word, and both over a
    // suggestion.
    if (sentenceEdited())
        replaceSentence(editNotInDictionary->document()->toRawText());
    else if (isRepeatedWord())
        deleteRepeatedWord();
    else if (!chosenSuggestion().isEmpty())
        replaceWord(chosenSuggestion());
}

void SpellDialog::changeAllClick()
{
    if (!editable() || isRepeatedWord())
        return;
    if (!sentenceEdited()) {
        if (!chosenSuggestion().isEmpty())
            replaceEveryOccurrence(chosenSuggestion());
    } else if (const std::optional<QString> word = editedWordOnly()) {
        replaceEveryOccurrence(*word);
    } else {  // more than the word was edited: the sentence changes as with Change
        replaceSentence(editNotInDictionary->document()->toRawText());
    }
}

// Returns what Undo needs: the old text, copied before it is overwritten, and a cursor selecting
// the new text. Replacing 10 to 14 with "three" leaves c at 15, so the range is 10 to 15. An empty
// text deletes and gives an empty range at the gap.
SpellDialog::Replaced SpellDialog::replace(int from, int to, const QString &text)
{
    QTextCursor c(m_editor->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Replaced r{QTextCursor(), c.selection()};
    c.insertText(text);  // in the format of the text replaced
    r.range = QTextCursor(m_editor->document());
    r.range.setPosition(c.position() - int(text.size()));
    r.range.setPosition(c.position(), QTextCursor::KeepAnchor);
    return r;
}

void SpellDialog::record(Change change)
{
    m_changes.append(std::move(change));
}

void SpellDialog::replaceWord(const QString &replacement)
{
    // resumeAt is taken before the edit, while m_start is still right.
    Change change{{}, cursorAt(m_start), m_wrapped, std::nullopt};
    change.pieces << replace(m_start, m_start + int(m_word.size()), replacement);
    record(std::move(change));
    m_next = m_start + int(replacement.size());
    advance();
}

// Changes every word of the document equal to m_word, letter case included, also those before the
// starting point or already passed, and has the checker remember the pair for later finds.
void SpellDialog::replaceEveryOccurrence(const QString &replacement)
{
    QTextDocument *doc = m_editor->document();
    Change change{{}, cursorAt(m_start), m_wrapped, m_word};
    // Every place first, as cursors that follow the replacements made before them.
    QList<QTextCursor> places;
    int current = -1;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (const WordSpan &w : wordsIn(text)) {
            if (QStringView(text).mid(w.start, w.length) != m_word)
                continue;
            QTextCursor c(doc);
            c.setPosition(b.position() + w.start);
            c.setPosition(b.position() + w.start + w.length, QTextCursor::KeepAnchor);
            if (c.selectionStart() == m_start)
                current = int(places.size());
            places << c;
        }
    }
    QTextCursor oneStep(doc);  // the editor's own undo takes them back together
    oneStep.beginEditBlock();
    for (const QTextCursor &place : std::as_const(places))
        change.pieces << replace(place.selectionStart(), place.selectionEnd(), replacement);
    oneStep.endEditBlock();
    // Replacements before the shown word have shifted it, so m_start no longer serves. With two
    // earlier places growing from 4 to 5 letters, a word at 100 now starts at 102 and ends at 107,
    // where the search goes on.
    m_next = current >= 0 ? change.pieces[current].range.selectionEnd()
                          : change.resumeAt.position() + int(replacement.size());
    m_checker->changeAll(m_word, replacement);
    record(std::move(change));
    advance();
}

// Removes from the end of the previous word, so the space between goes too: in "the the cat" 3 to
// 7 is cut, leaving "the cat". The search resumes at 3, so a third "the" is still caught.
void SpellDialog::deleteRepeatedWord()
{
    Change change{{}, cursorAt(m_removeFrom), m_wrapped, std::nullopt};
    change.pieces << replace(m_removeFrom, m_start + int(m_word.size()), QString());
    record(std::move(change));
    m_next = m_removeFrom;
    advance();
}

void SpellDialog::replaceSentence(const QString &edited)
{
    // Only the part that differs is replaced, so the formats, pictures and
    // links of the rest stay as they are.
    const QString &old = m_sentence;
    // For "Two thre four." changed to "Two three four." the common start is 8 characters and the
    // common end 6, so nothing is removed and a single "e" is inserted at 8.
    int same = 0;
    while (same < old.size() && same < edited.size() && old[same] == edited[same])
        ++same;
    // Both limits keep the common end from running into the common start: for "aa" changed to "a",
    // one character is the same at the start and none is left to count at the end.
    int sameEnd = 0;
    while (sameEnd < old.size() - same && sameEnd < edited.size() - same &&
           old[old.size() - 1 - sameEnd] == edited[edited.size() - 1 - sameEnd])
        ++sameEnd;
    const int from = m_sentenceStart + same;
    Change change{{}, cursorAt(m_start), m_wrapped, std::nullopt};
    change.pieces << replace(from, m_sentenceStart + int(old.size()) - sameEnd,
                             edited.mid(same, edited.size() - same - sameEnd));
    record(std::move(change));
    // The edit is checked again, from the start of the word it begins in.
    const QTextBlock block = m_editor->document()->findBlock(from);
    m_next = from;
    // Both ends of a word count as inside it. In the example above the edit falls within "three",
    // so the whole word is checked rather than its last letters.
    for (const WordSpan &w : wordsIn(block.text()))
        if (block.position() + w.start <= from && from <= block.position() + w.start + w.length)
            m_next = block.position() + w.start;
    advance();
}

void SpellDialog::undoClick()
{
    if (m_changes.isEmpty() || !m_editor)
        return;
    // Puts the old text back, then restores the search as it was at the change, so the word is
    // found and shown again. The wrap state belongs to this: a change made before the wrap needs
    // the rest of the document searched again.
    const Change change = m_changes.takeLast();
    QTextCursor oneStep(m_editor->document());
    oneStep.beginEditBlock();
    // insertFragment() replaces the selected new text, but does nothing with an empty fragment. A
    // change that only inserted, such as the single "e" above, must therefore be removed
    // explicitly.
    for (auto it = change.pieces.crbegin(); it != change.pieces.crend(); ++it) {
        QTextCursor c = it->range;
        if (it->old.isEmpty())
            c.removeSelectedText();
        else
            c.insertFragment(it->old);
    }
    oneStep.endEditBlock();
    // Must come before advance(), or findNext() would apply the remembered replacement to the
    // restored word at once.
    if (change.changeAllWord)
        m_checker->forgetChangeAll(*change.changeAllWord);
    m_wrapped = change.wrapped;
    m_next = change.resumeAt.position();
    advance();
}

void SpellDialog::optionsClick()
{
    if (!SpellOptionsDialog::edit(m_checker, this))
        return;
    m_next = m_start;  // the word may no longer be reported
    advance();
}

void SpellDialog::run(SpellChecker *checker, QTextEdit *editor, QWidget *parent)
{
    SpellDialog dialog(checker, editor, parent);
    // With nothing to report the dialog is never opened and only the message appears.
    const bool completed = !dialog.findNext() || dialog.exec() == QDialog::Accepted;
    if (completed)
        omui::showMessage(QStringLiteral("Spelling"), QStringLiteral("The spelling check is complete."),
                          omui::Icon::Information);
}

}  // namespace omspell

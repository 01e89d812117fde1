#include "platform/spell/omSpellDialog.h"

#include "platform/spell/omSpellChecker.h"
#include "platform/spell/omWords.h"
#include "platform/ui/omMessages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace omspell {

SpellDialog::SpellDialog(SpellChecker *checker, QTextEdit *editor, QWidget *parent)
    : QDialog(parent), m_checker(checker), m_editor(editor)
{
    setObjectName(QStringLiteral("SpellDialog"));
    setWindowTitle(QStringLiteral("Spelling"));
    m_wordEdit = new QLineEdit(this);
    m_wordEdit->setObjectName(QStringLiteral("editNotInDictionary"));
    m_suggestions = new QListWidget(this);
    m_suggestions->setObjectName(QStringLiteral("listSuggestions"));
    auto *ignore = new QPushButton(QStringLiteral("&Ignore Once"), this);
    auto *ignoreAllBtn = new QPushButton(QStringLiteral("I&gnore All"), this);
    auto *add = new QPushButton(QStringLiteral("&Add to Dictionary"), this);
    m_changeBtn = new QPushButton(QStringLiteral("&Change"), this);
    auto *close = new QPushButton(QStringLiteral("Cancel"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Not in Dictionary:"), this), 0, 0);
    grid->addWidget(m_wordEdit, 1, 0);
    grid->addWidget(ignore, 1, 1);
    grid->addWidget(ignoreAllBtn, 2, 1);
    grid->addWidget(add, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 4, 0);
    grid->addWidget(m_suggestions, 5, 0, 3, 1);
    grid->addWidget(m_changeBtn, 5, 1);
    grid->addWidget(close, 7, 1);
    connect(ignore, &QPushButton::clicked, this, &SpellDialog::ignoreOnce);
    connect(ignoreAllBtn, &QPushButton::clicked, this, &SpellDialog::ignoreAll);
    connect(add, &QPushButton::clicked, this, &SpellDialog::addToDictionary);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_changeBtn, &QPushButton::clicked, this, [this] {
        const QListWidgetItem *item = m_suggestions->currentItem();
        change(item && !m_wordEdit->isModified() ? item->text() : m_wordEdit->text());
    });
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { change(item->text()); });
    if (editor) {
        m_next = m_stop = editor->textCursor().selectionStart();
    }
}

bool SpellDialog::findNext()
{
    m_word.clear();
    if (!m_editor)
        return false;
    QTextDocument *doc = m_editor->document();
    for (;;) {
        const int limit = m_wrapped ? m_stop : doc->characterCount();
        for (QTextBlock b = doc->findBlock(m_next); b.isValid() && b.position() < limit; b = b.next()) {
            for (const WordSpan &w : wordsIn(b.text())) {
                const int start = b.position() + w.start;
                if (start < m_next || start >= limit)
                    continue;
                const QString word = b.text().mid(w.start, w.length);
                if (m_checker->isValidWord(word))
                    continue;
                QTextCursor c(doc);
                c.setPosition(start);
                c.setPosition(start + w.length, QTextCursor::KeepAnchor);
                m_editor->setTextCursor(c);
                m_word = word;
                m_next = start;
                showWord();
                return true;
            }
        }
        if (m_wrapped || m_stop == 0)
            return false;
        m_wrapped = true;
        m_next = 0;
    }
}

QStringList SpellDialog::currentSuggestions() const
{
    QStringList out;
    for (int i = 0; i < m_suggestions->count(); ++i)
        out << m_suggestions->item(i)->text();
    return out;
}

void SpellDialog::showWord()
{
    m_wordEdit->setText(m_word);
    m_wordEdit->setModified(false);
    m_suggestions->clear();
    m_suggestions->addItems(m_checker->suggestions(m_word));
    if (m_suggestions->count() > 0)
        m_suggestions->setCurrentRow(0);
}

void SpellDialog::advance()
{
    if (!findNext())
        accept();
}

void SpellDialog::ignoreOnce()
{
    m_next += int(m_word.size());
    advance();
}

void SpellDialog::ignoreAll()
{
    m_checker->ignoreAll(m_word);
    advance();
}

void SpellDialog::addToDictionary()
{
    if (!m_checker->addToUserDictionary(m_word))
        omui::showMessage(QStringLiteral("Spelling"), m_checker->errorText(), omui::Icon::Error);
    advance();
}

void SpellDialog::change(const QString &replacement)
{
    if (m_editor && !m_editor->isReadOnly() && !m_word.isEmpty()) {
        QTextCursor c = m_editor->textCursor();
        c.insertText(replacement);
        m_editor->setTextCursor(c);
        if (m_wrapped)  // the starting point lies after the changed word
            m_stop += int(replacement.size() - m_word.size());
        m_next += int(replacement.size());
    } else {
        m_next += int(m_word.size());
    }
    advance();
}

void SpellDialog::run(SpellChecker *checker, QTextEdit *editor, QWidget *parent)
{
    SpellDialog dialog(checker, editor, parent);
    const bool completed = !dialog.findNext() || dialog.exec() == QDialog::Accepted;
    if (completed)
        omui::showMessage(QStringLiteral("Spelling"), QStringLiteral("The spelling check is complete."),
                          omui::Icon::Information);
}

}  // namespace omspell

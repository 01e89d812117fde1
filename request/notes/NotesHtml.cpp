/*
 * Edits notes HTML as plain strings without parsing it: CleanEditorHtml runs StripCheckboxValues
 * before cutting @page rules, and the two markup builders escape their text before putting it into
 * a template.
 */
#include "request/notes/NotesHtml.h"

QString StripCheckboxValues(const QString &text)
{
    static const QString marker = QStringLiteral("type=\"checkbox\" value=\"");  // 23 characters
    QString t = text;
    qsizetype from = 0;
    for (qsizetype p; (p = t.indexOf(marker, from)) >= 0;) {
        const qsizetype close = t.indexOf(QLatin1Char('"'), p + marker.size());
        if (close < 0) {
            from = p + marker.size();
            continue;
        }
        // The first 16 characters of the marker, type="checkbox" and its blank, stay. With
        // value="A" at p = 0 the closing quote is at 24, so 9 characters go from position 16.
        t.remove(p + 16, close - (p + 16) + 1);
        from = p;
    }
    return t;
}

QString CleanEditorHtml(const QString &text)
{
    QString t = StripCheckboxValues(text);
    QString u = t.toUpper();
    for (qsizetype at; (at = u.indexOf(QLatin1String("@PAGE"))) >= 0;) {
        const qsizetype brace = u.indexOf(QLatin1Char('}'), at + 1);
        const qsizetype end = brace < 0 ? u.size() : brace + 1;
        // Each search starts at the beginning again, so going on past a rule that stays would find
        // it forever.
        if (!u.mid(at, end - at).contains(QLatin1String("MARGIN")))
            break;
        t.remove(at, end - at);
        u.remove(at, end - at);
    }
    return t;
}

QString CheckboxMarkup(const QString &description)
{
    // Escaping turns a quote into &quot;, so the description cannot end the attributes it fills.
    const QString d = description.toHtmlEscaped();
    return QStringLiteral("<input type=\"checkbox\" name=\"%1\" value=\"%1\" id=\"%1\"> <label for=\"%1\">%1</label>")
        .arg(d);
}

QString CheckboxTableMarkup(const QStringList &lines)
{
    QString html = QStringLiteral("<table class=\"CheckboxWizTable\">");
    for (const QString &line : lines) {
        const QString l = line.toHtmlEscaped();
        html += QStringLiteral(
                    "<tr class=\"CheckboxWizRow\"><td class=\"CheckboxWizCheck\"><input id=\"%1\" name=\"%1\" "
                    "type=\"checkbox\" /></td><td class=\"CheckboxWizCell\"><label for=\"%1\">%1</label></td></tr>")
                    .arg(l);
    }
    return html + QStringLiteral("</table>");
}

bool EditorDirectionIsRightToLeft(const QString &editorDirection)
{
    return editorDirection == QLatin1String("Right to Left") || editorDirection == QLatin1String("Unspecified");
}

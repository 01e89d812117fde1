/*
 * Shows a form and, when modal, returns only after it has gone. A dialog runs its own loop; any
 * other widget is made application modal while a local loop waits for its Hide event or its
 * destruction.
 */
#include "request/base/FormRoutines.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Ends a local event loop when the watched window is hidden or destroyed.
class HideWatcher final : public QObject {
public:
    explicit HideWatcher(QEventLoop &loop) : m_loop(loop) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        // Returning false lets the form still handle the event itself.
        return false;
    }

private:
    QEventLoop &m_loop;
};

}  // namespace

void ShowFormModal(QWidget *form, bool modal)
{
    if (!form)
        return;
    if (!modal) {
        form->show();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        dialog->exec();
        return;
    }
    const Qt::WindowModality previous = form->windowModality();
    // Modality must be set before show(), because a change on a visible window takes no effect
    // until it is shown again.
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(loop);
    // The form may be deleted while the loop runs; the guard then turns null and the clean-up is
    // skipped.
    QPointer<QWidget> guard(form);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->installEventFilter(&watcher);
    form->show();
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(previous);
    }
}

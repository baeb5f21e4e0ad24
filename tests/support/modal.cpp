/*
 * A parentless timer polls every 5 ms for an active modal widget other than the one open at the
 * call, and runs the function on it once. It then watches that window: it is closed at once if the
 * test failed, else failed and closed after the deadline.
 */
#include "modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

void onNextModal(const std::function<void(QWidget*)>& f, int deadlineMs)
{
    // Recorded so that a modal already open, such as one the test itself runs inside, is not taken
    // for the new one.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, before, f, started, deadlineMs] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == before) {
            if (started->elapsed() > deadlineMs) {
                qWarning("onNextModal: no modal window opened within %d ms", deadlineMs);
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> window = w;
        f(w);
        if (QTest::currentTestFailed() && window && window->isVisible()
            && window == QApplication::activeModalWidget()) {
            window->close();
            return;
        }
        QTimer::singleShot(deadlineMs, [window] {
            if (window && window->isVisible() && window == QApplication::activeModalWidget()) {
                QTest::qFail("a modal window was left open; closed to go on", __FILE__, __LINE__);
                window->close();
            }
        });
    });
    timer->start();
}

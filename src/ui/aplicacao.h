#pragma once
// The application object with the general error display: an error that no handler
// caught (a database error while a tab loads, say) is shown with its text in a message
// box and the action that raised it stops there, instead of ending the program.

#include <QApplication>
#include <functional>

namespace fb {
class Error;
}

class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Offered every database error first (a lost connection is handled there); true
    // when it was dealt with.
    std::function<bool(QWidget*, const fb::Error&)> trataErroBanco;
};

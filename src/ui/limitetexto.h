#pragma once
// The most characters of a text field, kept without cutting anything silently. As the
// limit nears, a small counter inside the field shows the room left; a character past it
// is refused with a beep and the counter flashing; a paste past it keeps what fits and a
// message says how much. A text already longer (a stored one) is shown whole: an edit may
// shorten it but never make it longer than the limit or than it was.

#include <QObject>

class QLabel;
class QLineEdit;

class LimiteTexto : public QObject {
    Q_OBJECT
public:
    static void aplica(QLineEdit* e, int tamanho);

    // The counter's name, for whoever looks for it.
    static constexpr const char* NomeContador = "qdxRestante";

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    LimiteTexto(QLineEdit* e, int tamanho);
    void editado();
    void recusa();
    void atualiza();
    QLineEdit* m_edit;
    QLabel* m_contador;
    int m_tamanho;
    QString m_anterior; // the text before the edit being checked
    bool m_recusando = false;
};

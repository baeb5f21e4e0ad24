#pragma once
// Data-entry forms built from a list of fields: each field names its widget, label,
// column and kind, and the form moves values between the widgets, a row and the
// parameters of a statement. Windows whose form is a table of fields declare the table
// and let this build it, so every field behaves the same way.

#include "digitos.h"

#include <QGroupBox>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QFormLayout;

struct Campo {
    enum Tipo { Texto, Numero, Data };
    QString nome;   // objectName of the widget ("editColuna2")
    QString rotulo; // caption beside it ("Coberta Padrão - COLUNA 2")
    QString coluna; // column and parameter name ("COLUNA2")
    Tipo tipo = Texto;
    int tamanho = 0;                           // texts: most characters typed (0: no limit); numbers: most integer
                                               // digits (0: an area's, Digitos::Area)
    QString formato = QStringLiteral(",0.00"); // numbers: display pattern
    bool maiusculas = false;                   // typed letters become upper case
    QString descartados;                       // numbers: characters ignored when typed
    int caracteres = 0;                        // numbers: most characters typed (0: no limit but the digits')

    // A text of at most tamanho characters (0: no limit).
    static Campo texto(const char* nome, const char* rotulo, const char* coluna, int tamanho = 0);
    // A number in the display format; digitos limits the integer digits typed (0: an area's).
    static Campo numero(const char* nome, const char* rotulo, const char* coluna,
                        const QString& formato = QStringLiteral(",0.00"), int digitos = 0);
    // A coefficient of six decimals typed in at most 8 characters ("0,123456").
    static Campo coeficiente(const char* nome, const char* rotulo, const char* coluna);
    static Campo data(const char* nome, const char* rotulo, const char* coluna);
};

class Campos {
public:
    // A group box with one labelled row per field, created in the given parent.
    QGroupBox* grupo(const QString& titulo, const QList<Campo>& campos, QWidget* parent);
    // One field (and its label) added to an existing form layout.
    QWidget* adiciona(QFormLayout* form, const Campo& campo, QWidget* parent);

    QWidget* widget(const QString& coluna) const;
    template <typename T> T* edit(const QString& coluna) const { return qobject_cast<T*>(widget(coluna)); }
    const QList<Campo>& lista() const { return m_campos; }

    // Texts as typed (QString), numbers as Decimal (double for coefficients with more
    // than four decimals), dates as QDate (null when empty).
    QVariant valor(const QString& coluna) const;
    void define(const QString& coluna, const QVariant& valor);
    // Every field from a row: the function gives a column's value.
    void preenche(const std::function<QVariant(const QString& coluna)>& linha);
    // The row read again (changed meanwhile by another station): the fields that still
    // show what preenche put there take the new values; what the user typed stays.
    void atualiza(const QHash<QString, QVariant>& linha);
    // Texts empty, numbers zero, dates empty.
    void limpa();
    void somenteLeitura(bool sim);
    // The fields' columns, in their order.
    QStringList colunas() const;
    // The labels of every group as wide as the widest, so that the fields of a window
    // built from several groups stand in one column and are of one width.
    void alinha();
    // Each field's value under its column name.
    void parametros(const std::function<void(const QString& nome, const QVariant& valor)>& define) const;

private:
    QList<Campo> m_campos;
    QList<QWidget*> m_widgets;
    QHash<QString, QVariant> m_preenchidos; // each field's value as preenche left it
    QList<QWidget*> m_rotulos;
};

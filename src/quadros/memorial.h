#pragma once
// Quadros VI to VIII, the descriptive lists of the work (equipment; finishes of the private
// and of the common rooms): rows typed by the user, nothing calculated. The three tables
// differ only in their data, told once here for the tab, its row dialog and the delete; their
// columns are the registry's (Registro::colunasDaLista), which the import of spreadsheets
// reads as well.

#include "registro.h"
#include "rowdialog.h"

#include <memory>

struct Memorial {
    using Criador = std::unique_ptr<RowDialog> (*)(TDM&, fb::Query&, qint64, QWidget*);

    Quadro aba;
    Criador dialogo;    // its row dialog
    QString numero;     // "6": names of the panel, grid, buttons and dialog
    QStringList campos; // the objectName of each column's field, in the order of the registry's columns
    QString exigido;    // "Informe a Descrição do Equipamento."
    QString exclusao;   // "Confirma Exclusão do Equipamento " + first column + "?"
    QString erroExclusao;
    QString sair; // the "&Sair" button's name

    // The table's columns (the registry's): the first one is required.
    const QList<ColunaDeLista>& colunas() const { return Registro::colunasDaLista(aba); }
    QString tabela() const { return Registro::info(aba).tabela; }

    // The table of a tab (Quadro::VI, Quadro::VII or Quadro::VIII).
    static const Memorial& de(Quadro aba);
};

// The row dialog of one of the three tables.
class TfMemorial_Manutencao : public RowDialog {
    Q_OBJECT
protected:
    TfMemorial_Manutencao(const Memorial& m, TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfQuadro6_Manutencao : public TfMemorial_Manutencao {
    Q_OBJECT
public:
    TfQuadro6_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfQuadro7_Manutencao : public TfMemorial_Manutencao {
    Q_OBJECT
public:
    TfQuadro7_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfQuadro8_Manutencao : public TfMemorial_Manutencao {
    Q_OBJECT
public:
    TfQuadro8_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

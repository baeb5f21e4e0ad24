#pragma once
// Quadros VI to VIII, the descriptive lists of the work (equipment; finishes of the private
// and of the common rooms): rows typed by the user, nothing calculated. The three tables
// differ only in their data, told once here for the tab, its row dialog and the delete.

#include "registro.h"
#include "rowdialog.h"

#include <memory>

struct Memorial {
    struct Coluna {
        const char* coluna;    // of the table, and the field's parameter
        const char* cabecalho; // grid heading
        const char* grupo;     // the dialog's group box around the field
        const char* campo;     // the field's objectName
        int tamanho;           // most characters
    };
    using Criador = std::unique_ptr<RowDialog> (*)(TDM&, fb::Query&, qint64, QWidget*);

    Quadro aba;
    Criador dialogo;       // its row dialog
    QString numero;        // "6": names of the panel, grid, buttons and dialog
    QList<Coluna> colunas; // the first one is required
    QString exigido;       // "Informe a Descrição do Equipamento."
    QString exclusao;      // "Confirma Exclusão do Equipamento " + first column + "?"
    QString erroExclusao;
    QString sair; // the "&Sair" button's name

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

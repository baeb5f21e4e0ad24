#pragma once
// The tables of the standard printed one line per row (Quadros I, II, IV-A, IV-B, IV-B-1,
// VI to VIII and the area summary): the common header over the column headings, a ruled
// line per row and, where the table has one, the totals band, all on the same column
// boundaries.

#include "colunas.h"
#include "imprime.h"
#include "totaisdafolha.h"

namespace fb {
class Query;
}

class Tfrm_ImprimeTabela : public Tfrm_Imprime {
public:
    struct Coluna {
        QString nome;       // a column of the rows, or the label a detail hook fills
        QString formato;    // display format of a bound number; empty: text, left-aligned
        bool ligada = true; // false: the detail's BeforePrint hook fills the label
        QString total;      // its label on the totals line; empty: none
    };
    // What the summary band holds under the last row.
    enum Resumo {
        SemResumo,
        SoTotais,            // the totals line alone
        TotaisEAreasGlobais, // and "ÁREA REAL GLOBAL: " / "ÁREA EQUIVALENTE GLOBAL: " (ppLblARG, ppLblAEG)
        TotaisEObservacoes,  // and a remark line (ppLblObs)
    };
    struct Tabela {
        QString nome;   // of the document ("Quadro I")
        QString titulo; // ppLabel3
        Cabecalho cabecalho = Cabecalho::paisagem();
        QVector<double> faixas = Colunas::Faixas; // heading rows, mm from the frame's top
        Resumo resumo = TotaisEAreasGlobais;
        double pontosDetalhe = 5; // size of the row and total figures
        double pontosTotais = 6;  // size of the "TOTAIS" label
        QVector<double> limites;  // column boundaries, mm from the frame's left; the last meets the frame
        QVector<Colunas::Celula> celulas;
        QStringList numeros;     // "[1]"... under each column
        QVector<Coluna> colunas; // one per column, left to right

        // The row's text, left-aligned (COLUNA1, UNIDADE).
        void colunaDeTexto(const QString& coluna) { colunas.append({coluna, QString(), true, QString()}); }
        // A figure of the table in its printed format (the registry's), its total in the label.
        void colunaDoRegistro(Quadro q, const QString& campo, const QString& rotuloTotal);
        // COLUNA<de> to COLUNA<ate>, totals in ppLblTC<n>.
        void colunasDeArea(Quadro q, int de, int ate);
        // QUANTIDADE, total in ppLblTQtd.
        void colunaQuantidade(Quadro q)
        {
            colunaDoRegistro(q, QStringLiteral("QUANTIDADE"), QStringLiteral("ppLblTQtd"));
        }
    };

protected:
    Tfrm_ImprimeTabela(TDM& dm, const ReportSource& source, const QDate& data, const Tabela& t);

    // The table's totals as the sheet prints them in the work's mode, read on qryGeral.
    TotaisDaFolha totais(Quadro q);
    // A total at two places (or casas), thousands grouped; a sum over no rows reads as zero.
    static QString total(const QVariant& valor, int casas = 2);
    // A coefficient's total, six places.
    static QString seisCasas(const QVariant& valor);
    void poeTotal(const QString& rotulo, const QString& texto) { report().summary.setText(rotulo, texto); }
    // The line under the totals: "ÁREA REAL GLOBAL: " and "ÁREA EQUIVALENTE GLOBAL: ".
    void areasGlobais(const QString& real, const QString& equivalente);
    // The remark under the totals (ppLblObs), wrapped to its box: the summary grows a line
    // for each line past the first.
    void observacao(const QString& texto);

    static constexpr double Linha = 2.9; // height of a detail line

private:
    static constexpr double Observacao = 5.5; // the remark's box, for one line
    static constexpr double PontosObservacao = 8;
    static constexpr double PassoObservacao = PontosObservacao * 0.3528 * 1.15; // line pitch
    int m_lateraisObservacao = -1; // the remark's side rules, then the rule under it
};

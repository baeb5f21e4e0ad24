#pragma once
// The base of the Quadro report windows (Tfrm_ImprimeQ1...): one report, the common page
// header of the standard's tables, and what every report reads from outside.

#include "report.h"
#include "reportsource.h"

#include <QDate>
#include <memory>

class TDM;

class Tfrm_Imprime {
public:
    // The header geometry of a report: frame width and height, band height (mm).
    struct Cabecalho {
        bool retrato = false;
        double largura = 284.7;
        double altura = 81.2;
        double banda = 85.5;
    };

    // data: the print date; an invalid (empty) date prints today's date.
    Tfrm_Imprime(TDM& dm, const ReportSource& source, const QDate& data);
    virtual ~Tfrm_Imprime() = default;

    rpt::Report& report() { return m_relatorio; }
    // Runs the report's bands and returns its pages (database errors throw fb::Error).
    rpt::Document gera() { return m_relatorio.layout(); }

    // The report of a workbench tab; nullptr for a tab without report yet.
    static std::unique_ptr<Tfrm_Imprime> cria(TDM& dm, const ReportSource& source, const QDate& data);
    // Whether the tab (pcQuadros index) has its report yet.
    static bool temRelatorio(int aba);

protected:
    // Builds the common header frame on the report's header band: the title of the table,
    // the print date, address, developer, professional and CREA labels (ppHeaderBand1).
    // The frame sits at the bottom of the band; returns its top (mm) for the column headings.
    double montaCabecalho(const QString& titulo, const Cabecalho& c);
    void ppHeaderBand1BeforePrint();

    QString obra(const QString& coluna) const;
    QVariant idObra() const;

    TDM& m_dm;
    ReportSource m_source;
    QDate m_data;

private:
    rpt::Report m_relatorio;            // each report names it as its design does (ppRImprimeQ1...)
};

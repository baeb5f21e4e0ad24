#pragma once
// The base of the Quadro report windows (Tfrm_ImprimeQ1...): one report, the common page
// header of the standard's tables, and what every report reads from outside.

#include "escritorpdf.h"
#include "report.h"
#include "reportsource.h"

#include <QDate>
#include <memory>

class TDM;

class Tfrm_Imprime {
public:
    // The header geometry of a report (mm): the frame spans the printable width and closes on
    // the first detail line; the band holds it and the column headings inside it.
    struct Cabecalho {
        bool retrato = false;
        double largura = 284.7; // frame width
        double altura = 81.2;   // frame height
        double banda = 85.5;    // header band height

        static constexpr double LarguraPaisagem = 284.7, LarguraRetrato = 197.3;
        static Cabecalho paisagem(double alturaMoldura = 81.2, double alturaBanda = 85.5)
        {
            return {false, LarguraPaisagem, alturaMoldura, alturaBanda};
        }
        static Cabecalho retratoCom(double alturaMoldura, double alturaBanda)
        {
            return {true, LarguraRetrato, alturaMoldura, alturaBanda};
        }
    };

    // data: the print date; an invalid (empty) date prints today's date.
    Tfrm_Imprime(TDM& dm, const ReportSource& source, const QDate& data);
    virtual ~Tfrm_Imprime() = default;

    // Who answers for a work's tables, as its page 1 names them: the responsible professional,
    // else the developer ("" for neither). A PDF/A file's author.
    static QString autor(const QVariantMap& obra);

    rpt::Report& report() { return m_relatorio; }
    // Runs the report's bands and returns its pages (database errors throw fb::Error).
    rpt::Document gera() { return m_relatorio.layout(); }
    // Runs the report's bands straight into a PDF file, page by page (database errors throw
    // fb::Error); false with the reason when the file cannot be written.
    bool gravaPdf(const QString& caminho, QString* erro) { return rpt::writePdf(m_relatorio, caminho, erro); }

protected:
    // Builds the common header frame on the report's header band: the title of the table,
    // the print date, address, developer, professional and CREA labels (ppHeaderBand1).
    // The frame sits at the bottom of the band; returns its top (mm) for the column headings.
    double montaCabecalho(const QString& titulo, const Cabecalho& c);
    void ppHeaderBand1BeforePrint();

    QString obra(const QString& coluna) const;
    // The work's calculation mode as stored now (OBRAS.TIPO_CALCULO), read on qryGeral.
    QString leTipoCalculo();
    // Whether the totals under the unit rows are the work's own (Quadro I's) rather than the
    // rows' sums: so in the mode stored now, see Modos::totaisDaObra.
    bool totaisDaObra();
    QVariant idObra() const;

    TDM& m_dm;
    ReportSource m_source;
    QDate m_data;

private:
    rpt::Report m_relatorio; // each report names it as its design does (ppRImprimeQ1...)
};

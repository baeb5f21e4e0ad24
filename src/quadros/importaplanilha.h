#pragma once
// "Importar Planilha": rows of Quadro I, II, VI, VII or VIII brought in from an .xlsx, .ods
// or .csv. The user picks the file, the sheet and its heading row; each field the table
// takes gets the sheet's column its heading proposes, which the user may change. The
// preview shows the rows as they will be stored, every bad cell marked and listed beside;
// "&Importa" stays off while any is left. When the table already has rows the user says
// whether the sheet's are added to them or replace them; everything is one write.

#include "importacao.h"
#include "leitor.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TDM;

class TfImportaPlanilha : public QDialog {
    Q_OBJECT
public:
    // quadro: the table of the tab it was opened from; none to choose it here (the works
    // window).
    TfImportaPlanilha(TDM& dm, qint64 idObra, std::optional<Quadro> quadro, QWidget* parent = nullptr);
    ~TfImportaPlanilha() override;

    // The open-file dialog; "" when cancelled. Tests replace it.
    std::function<QString(QWidget* parent)> escolheArquivo;

    // Reads the file: its description, its sheets, the first sheet's proposal and preview;
    // false (and said) when it cannot be read.
    bool abre(const QString& caminho);
    Quadro quadro() const;
    const Importacao::Previa& previa() const { return m_previa; }
    // Whether rows were stored: the table shown must be read again.
    bool importou() const { return m_importou; }

    QComboBox* cbQuadro;
    QLineEdit* editArquivo;
    QPushButton* btnLocaliza;
    QLabel* lblDescricao;
    QComboBox* cbFolha;
    QSpinBox* spCabecalho;
    QGroupBox* gbCampos;
    QTableWidget* gridPrevia;
    QListWidget* lstProblemas;
    QLabel* lblResumo;
    QPushButton* btnImporta;
    QPushButton* btnSair;

private:
    void btnLocalizaClick();
    void btnImportaClick();
    // One combo per field of the table (cbCampoCOLUNA1...), emptied of columns.
    void montaCampos();
    // The heading row's cells become the combos' columns, each set to the proposed one.
    void leCabecalho();
    // The rows as they will be stored, under the fields chosen.
    void analisa(bool substitui = true);
    void mostraPrevia();
    // The rows the work already has in the table.
    int linhasGravadas();
    // The error of reading the file, said; the window forgets the file.
    void falhaDeLeitura(const QString& motivo);

    TDM& m_dm;
    qint64 m_idObra;
    std::unique_ptr<Intercambio::Leitor> m_leitor;
    QList<Intercambio::CelulaLida> m_cabecalho;
    QFormLayout* m_campos;
    QList<QComboBox*> m_mapa; // one per Importacao::campos(quadro()), in order
    Importacao::Previa m_previa;
    bool m_importou = false;
    bool m_montando = false; // the combos are being filled: no analysis on each change
};

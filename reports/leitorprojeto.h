#pragma once
// Reads a report project file: XML that a person can read and edit.
//
//   <projeto>
//     <relatorio nome="rpt_X" titulo="..." papel="A4" orientacao="paisagem"
//                margens="1 1 1 1" fonte="DejaVu Sans" tamanho="8">
//       <cabecalho> <banda> ... </banda> </cabecalho>
//       <detalhe conexao="rvdsLivroSC" novaPagina="nao"> <banda moldura="sim"> ... </banda> </detalhe>
//       <semLinhas> <banda> ... </banda> </semLinhas>
//       <rodape> <banda> ... </banda> </rodape>
//     </relatorio>
//   </projeto>
//
// A band holds <texto x= y= largura= alinhamento= tamanho= negrito= italico= fonte=>
// and <regua x= y= largura= espessura=>. Inside a text, {rvdsLivroSC.DATA:dd/mm/yyyy}
// is a column with an optional pattern, {rvdsDadosGer.CGC:99.999.999/9999-99} a
// text column's digits put into a mask, {rvdsDadosGer.CIDADE|______} a column with
// what prints when it is empty, {Menor(rvdsLivroSC.DATA)} and {Maior(...)} the
// smallest and largest value of a column over all rows of its connection,
// {Pagina} the page number, {Folha} the folha of the bound volume (the first
// folha of the printout plus the page less one), {FolhasUsadas},
// {PrimeiraData}, {UltimaData} and {FolhaInicial} values the program gives,
// {/} a line break, {{ and }} the braces.
//
// Measures are centimetres from 0 to kMedidaMaxima and font sizes points from
// kFonteMinima to kFonteMaxima: anything else (nan, inf, 1e9) is refused. So
// is what could only make pages without end or fill the memory: an element
// that starts or ends outside the page (paper less margins), a text cell
// narrower than one character of its font, a text longer than
// kMaximoCaracteresTexto, a report of more than kMaximoElementos elements.
#include "reports/modelorelatorio.h"

inline constexpr double kMedidaMaxima = 100; // cm: more than any paper
inline constexpr double kFonteMinima = 1, kFonteMaxima = 200; // points
inline constexpr int kMaximoCaracteresTexto = 10000; // of one text as the project writes it
inline constexpr int kMaximoElementos = 2000;        // texts and rules of one report

// `arquivo` is the local path. A missing file or a malformed project raises
// EReportError naming the file's full path (and the report and the attribute
// when one is at fault).
ProjetoRelatorios LeProjetoRelatorios(const QString &arquivo);

// The pieces of a text with references (also used for a title).
QList<TrechoTexto> InterpretaTexto(const QString &texto);

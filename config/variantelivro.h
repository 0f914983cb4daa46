#pragma once
// What the setting "PROGRAMA FARMACIA DE MINAS?" (ProgramaFarmaciaDeMinas),
// compared whole and upper-cased, makes of the book. The one place that reads
// it: every other asks here.
enum class VarianteLivro {
    Geral,            // "N": the run numbers the formulas; the general book (rpt_LivroRMG)
    FarmaciaDeMinas,  // "S": the run writes item lines; the state programme's book (rpt_LivroFarmaciaDeMinas)
    ItensNoLivroGeral, // any other value, empty too: item lines, then the general book
};

VarianteLivro VarianteDoLivro();

// "N": the formulas get the book's numbers; otherwise item lines are written.
inline bool LivroNumeraFormulas() { return VarianteDoLivro() == VarianteLivro::Geral; }
// "S": the state programme's book, report and caption.
inline bool LivroFarmaciaDeMinas() { return VarianteDoLivro() == VarianteLivro::FarmaciaDeMinas; }

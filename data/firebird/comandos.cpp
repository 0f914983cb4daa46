// The statement cache: every distinct statement text prepared once per
// connection and kept, the least recently used dropped past a limit.
#include "data/firebird/interno.h"
#include "config/textos.h"
#include <ibase.h>

using namespace Firebird;

// Releases the input message metadata kept per signature, then the input and output metadata, then
// frees the statement on the server. If that free fails, release() still drops the local object,
// and stmt is set to null either way. A second call therefore finds nothing left to free.
void ComandoPreparado::libera(IMaster *master)
{
    StatusDaChamada st(master);
    for (MensagemEntrada &m : mensagens)
        if (m.meta)
            m.meta->release();
    mensagens.clear();
    ultimaAssinatura.clear();
    ultimaMensagem = MensagemEntrada();
    if (entrada)
        entrada->release();
    if (saida)
        saida->release();
    entrada = saida = nullptr;
    try {
        if (stmt)
            stmt->free(&st);
    } catch (const FbException &) {
        stmt->release();
    }
    stmt = nullptr;
}

// ultimaEscrita is cleared first, as esquece also does, so it can't name a statement deleted
// below.
void ConexaoFirebird::Privado::liberaComandos()
{
    ultimaEscrita = nullptr;
    for (ComandoPreparado *c : std::as_const(comandos)) {
        c->libera(master);
        delete c;
    }
    comandos.clear();
    usoRecente.clear();
}

// Drops one text from the cache and from the recency list. For a text that isn't cached, removeOne
// finds nothing and nothing changes.
void ConexaoFirebird::Privado::esquece(const QByteArray &texto)
{
    ultimaEscrita = nullptr;
    if (ComandoPreparado *c = comandos.take(texto)) {
        c->libera(master);
        delete c;
    }
    usoRecente.removeOne(texto);
}

// The kept statement for a text, prepared now if needed.
ComandoPreparado *ConexaoFirebird::Privado::prepara(ThrowStatusWrapper &st, ITransaction *tr, const QByteArray &texto, bool &novo)
{
    // On a hit the text moves to the end of usoRecente, the most recently used place. The list
    // can't be empty here because the text is cached. When the text is already last, the list
    // search is skipped.
    if (ComandoPreparado *c = comandos.value(texto, nullptr)) {
        if (usoRecente.last() != texto) {
            usoRecente.removeOne(texto);
            usoRecente.append(texto);
        }
        novo = false;
        return c;
    }
    // novo tells the caller whether this call prepared the statement or found it already kept.
    novo = true;
    auto *c = new ComandoPreparado;
    try {
        // Dialect 3. Prefetching the metadata brings it back in the prepare round trip instead of
        // separate calls.
        c->stmt = anexo->prepare(&st, tr, unsigned(texto.size()), texto.constData(), 3,
                                 IStatement::PREPARE_PREFETCH_METADATA);
        c->entrada = c->stmt->getInputMetadata(&st);
        c->nEntrada = c->entrada->getCount(&st);
        for (unsigned i = 0; i < c->nEntrada; ++i) {
            c->tiposEntrada.append(c->entrada->getType(&st, i));
            c->charsetsEntrada.append(c->entrada->getCharSet(&st, i));
            c->subtiposEntrada.append(unsigned(c->entrada->getSubType(&st, i)));
        }
        c->saida = c->stmt->getOutputMetadata(&st);
        const unsigned n = c->saida->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            InfoSaida in{c->saida->getType(&st, i), c->saida->getLength(&st, i), c->saida->getOffset(&st, i),
                         c->saida->getNullOffset(&st, i), c->saida->getScale(&st, i)};
            c->infoSaida.append(in);
            ColunaResultado col;
            col.nome = DeWin1252(QByteArray(c->saida->getAlias(&st, i)));
            // The engine gives a decimal's scale as negative: NUMERIC(15,2) reports -2, so escala
            // becomes 2.
            col.escala = -in.escala;
            col.tipo = tipoDe(in.tipo, in.escala);
            col.tamanho = int(in.tam);
            c->colunas.append(col);
        }
        c->tamSaida = c->saida->getMessageLength(&st);
        c->temCursor = (c->stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
    } catch (...) {
        c->libera(master);
        delete c;
        throw;
    }
    comandos.insert(texto, c);
    usoRecente.append(texto);
    // The oldest text goes first. With a limit of 3 and texts A, B, C in use, preparing D drops A.
    while (usoRecente.size() > kMaximoComandos)
        esquece(usoRecente.first());
    return c;
}

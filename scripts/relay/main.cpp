// relay PORTA_DO_SERVIDOR [LATENCIA_US] [LIMITE_S]
//
// A TCP relay on 127.0.0.1 in front of a database server on 127.0.0.1: it
// stands for the shop's network between a station and the central server.
// Every message is held for half the latency on its way in each direction, so
// that a request and its answer cost LATENCIA_US (default 500, half a
// millisecond); and it counts the round trips of each connection: every
// answer of the server that follows a message of the client.
//
// It listens on a free port and prints "porta N" first; when a connection
// ends it prints "conexao K idas I voltas V" (messages of the client, round
// trips). It ends by itself after LIMITE_S seconds (default 3600), or on
// SIGTERM/SIGINT, printing "fim".
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

std::mutex g_saida;
void escreve(const char *fmt, long a = 0, long b = 0, long c = 0)
{
    std::lock_guard<std::mutex> l(g_saida);
    std::printf(fmt, a, b, c);
    std::fflush(stdout);
}

struct Pedaco {
    Relogio::time_point chegada;
    std::vector<char> dados; // empty: the other side closed
};

// One direction of a connection: what was read waits here for its time.
struct Sentido {
    std::mutex trava;
    std::condition_variable chegou;
    std::deque<Pedaco> fila;
};

struct Conexao {
    long id = 0;
    int cliente = -1, servidor = -1;
    Relogio::duration meiaLatencia{};
    std::mutex trava;
    bool ultimoDoCliente = false;
    long idas = 0, voltas = 0;
    Sentido paraServidor, paraCliente;
    std::atomic<int> escritoresAtivos{2};

    ~Conexao()
    {
        ::close(cliente);
        ::close(servidor);
    }
};

void le(std::shared_ptr<Conexao> c, int de, Sentido &s, bool doCliente)
{
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = ::read(de, buffer.data(), buffer.size());
        Pedaco p{Relogio::now(), {}};
        if (n > 0) {
            p.dados.assign(buffer.begin(), buffer.begin() + n);
            std::lock_guard<std::mutex> l(c->trava);
            if (doCliente) {
                ++c->idas;
                c->ultimoDoCliente = true;
            } else if (c->ultimoDoCliente) {
                ++c->voltas; // the answer to what the client sent
                c->ultimoDoCliente = false;
            }
        }
        {
            std::lock_guard<std::mutex> l(s.trava);
            s.fila.push_back(std::move(p));
        }
        s.chegou.notify_one();
        if (n <= 0)
            return;
    }
}

void encaminha(std::shared_ptr<Conexao> c, int para, Sentido &s)
{
    for (;;) {
        Pedaco p;
        {
            std::unique_lock<std::mutex> l(s.trava);
            s.chegou.wait(l, [&] { return !s.fila.empty(); });
            p = std::move(s.fila.front());
            s.fila.pop_front();
        }
        std::this_thread::sleep_until(p.chegada + c->meiaLatencia);
        if (p.dados.empty())
            break;
        size_t feito = 0;
        while (feito < p.dados.size()) {
            const ssize_t n = ::write(para, p.dados.data() + feito, p.dados.size() - feito);
            if (n <= 0)
                break;
            feito += size_t(n);
        }
        if (feito < p.dados.size())
            break;
    }
    ::shutdown(para, SHUT_WR);
    if (--c->escritoresAtivos == 0)
        escreve("conexao %ld idas %ld voltas %ld\n", c->id, c->idas, c->voltas);
}

int conectaServidor(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

void semAtraso(int s)
{
    const int sim = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
}

volatile std::sig_atomic_t g_parar = 0;
void aoSinal(int) { g_parar = 1; }

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: relay PORTA_DO_SERVIDOR [LATENCIA_US] [LIMITE_S]\n");
        return 2;
    }
    const int portaServidor = std::atoi(argv[1]);
    const long latenciaUs = argc > 2 ? std::atol(argv[2]) : 500;
    const long limite = argc > 3 ? std::atol(argv[3]) : 3600;
    std::signal(SIGTERM, aoSinal);
    std::signal(SIGINT, aoSinal);
    std::signal(SIGPIPE, SIG_IGN);

    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tam = sizeof a;
    if (::bind(escuta, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(escuta, 16) != 0
        || ::getsockname(escuta, reinterpret_cast<sockaddr *>(&a), &tam) != 0) {
        std::perror("relay");
        return 1;
    }
    escreve("porta %ld\n", long(ntohs(a.sin_port)));

    const auto fim = Relogio::now() + std::chrono::seconds(limite);
    long proximo = 0;
    while (!g_parar && Relogio::now() < fim) {
        pollfd p{escuta, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int cliente = ::accept(escuta, nullptr, nullptr);
        if (cliente < 0)
            continue;
        const int servidor = conectaServidor(portaServidor);
        if (servidor < 0) {
            ::close(cliente);
            continue;
        }
        semAtraso(cliente);
        semAtraso(servidor);
        auto c = std::make_shared<Conexao>();
        c->id = ++proximo;
        c->cliente = cliente;
        c->servidor = servidor;
        c->meiaLatencia = std::chrono::microseconds(latenciaUs / 2);
        std::thread(le, c, cliente, std::ref(c->paraServidor), true).detach();
        std::thread(le, c, servidor, std::ref(c->paraCliente), false).detach();
        std::thread(encaminha, c, servidor, std::ref(c->paraServidor)).detach();
        std::thread(encaminha, c, cliente, std::ref(c->paraCliente)).detach();
    }
    escreve("fim\n");
    std::_Exit(0);
}

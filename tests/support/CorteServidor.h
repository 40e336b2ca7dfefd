#pragma once
// The company's server as the program reaches it through a relay of the
// test's own, so a test stops and starts "the server" under the running
// program without touching the server other tests share: Cortar closes
// every connection that goes through it and refuses new ones, as a stopped
// server does; Reanudar takes them again on the same port, as the server
// started again does. The port stays the relay's from its start to its end
// (a connection made while it is cut is reset at once, before the server's
// greeting): given up and bound again, another program could take it
// meanwhile. The test's own connection goes to the server directly and
// reads what the program left there.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zbt::test {

class CorteServidor {
 public:
  CorteServidor(const QString& host, unsigned puerto) : host_(host.toStdString()), puertoServidor_(puerto) {
    if (::pipe(aviso_) != 0) return;
    escuchar();
    hilo_ = std::thread([this] { bucle(); });
  }
  ~CorteServidor() {
    pedir(Pedido::Terminar);
    if (hilo_.joinable()) hilo_.join();
    ::close(aviso_[0]);
    ::close(aviso_[1]);
  }
  CorteServidor(const CorteServidor&) = delete;
  CorteServidor& operator=(const CorteServidor&) = delete;

  // Where the program connects (0: the relay could not listen).
  unsigned Puerto() const { return puerto_; }
  // Returns once every connection is closed and none is taken.
  void Cortar() { pedir(Pedido::Cortar); }
  // Returns once connections are taken again.
  void Reanudar() { pedir(Pedido::Reanudar); }

 private:
  enum class Pedido { Ninguno, Cortar, Reanudar, Terminar };

  void escuchar() {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int si = 1;
    ::setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(puerto_));
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(escucha_, 64) != 0) {
      ::close(escucha_);
      escucha_ = -1;
      return;
    }
    socklen_t n = sizeof a;
    ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &n);
    puerto_ = ntohs(a.sin_port);
  }

  int conectarServidor() const {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(puertoServidor_));
    ::inet_pton(AF_INET, host_.c_str(), &a.sin_addr);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
    ::close(s);
    return -1;
  }

  void cerrarTodo() {
    for (auto& [a, b] : pares_) {
      ::shutdown(a, SHUT_RDWR);
      ::shutdown(b, SHUT_RDWR);
      ::close(a);
      ::close(b);
    }
    pares_.clear();
  }

  // The request handed to the relay's thread, answered once it is done.
  void pedir(Pedido p) {
    std::unique_lock lock(m_);
    pedido_ = p;
    const char c = 1;
    [[maybe_unused]] const auto escrito = ::write(aviso_[1], &c, 1);
    cv_.wait(lock, [this] { return pedido_ == Pedido::Ninguno || !hilo_.joinable(); });
  }

  // Everything one side sent goes to the other; false when either end closed.
  static bool pasar(int de, int a) {
    char buf[65536];
    const ssize_t n = ::recv(de, buf, sizeof buf, 0);
    if (n <= 0) return false;
    for (ssize_t hecho = 0; hecho < n;) {
      const ssize_t w = ::send(a, buf + hecho, size_t(n - hecho), MSG_NOSIGNAL);
      if (w <= 0) return false;
      hecho += w;
    }
    return true;
  }

  void bucle() {
    for (;;) {
      std::vector<pollfd> fds{{aviso_[0], POLLIN, 0}};
      if (escucha_ >= 0) fds.push_back({escucha_, POLLIN, 0});
      const size_t primero = fds.size();
      for (const auto& [a, b] : pares_) {
        fds.push_back({a, POLLIN, 0});
        fds.push_back({b, POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) {
        char c;
        [[maybe_unused]] const auto leido = ::read(aviso_[0], &c, 1);
        std::lock_guard lock(m_);
        switch (pedido_) {
          case Pedido::Cortar:
            cortado_ = true;
            cerrarTodo();
            break;
          case Pedido::Reanudar:
            cortado_ = false;
            break;
          case Pedido::Terminar:
            if (escucha_ >= 0) ::close(escucha_);
            cerrarTodo();
            pedido_ = Pedido::Ninguno;
            cv_.notify_all();
            return;
          case Pedido::Ninguno:
            break;
        }
        pedido_ = Pedido::Ninguno;
        cv_.notify_all();
        continue;
      }
      std::vector<std::pair<int, int>> vivos;
      for (size_t i = 0; i < pares_.size(); ++i) {
        const auto [a, b] = pares_[i];
        const pollfd& fa = fds[primero + 2 * i];
        const pollfd& fb = fds[primero + 2 * i + 1];
        bool sigue = true;
        if (fa.revents) sigue = pasar(a, b);
        if (sigue && fb.revents) sigue = pasar(b, a);
        if (sigue) {
          vivos.emplace_back(a, b);
        } else {
          ::close(a);
          ::close(b);
        }
      }
      pares_ = std::move(vivos);
      if (primero == 2 && fds[1].revents & POLLIN) {
        const int cliente = ::accept(escucha_, nullptr, nullptr);
        if (cliente >= 0) {
          const int servidor = cortado_ ? -1 : conectarServidor();
          if (servidor >= 0) {
            pares_.emplace_back(cliente, servidor);
          } else {
            // Reset, not closed: the client is refused at once.
            const linger ya{1, 0};
            ::setsockopt(cliente, SOL_SOCKET, SO_LINGER, &ya, sizeof ya);
            ::close(cliente);
          }
        }
      }
    }
  }

  std::string host_;
  unsigned puertoServidor_;
  unsigned puerto_ = 0;
  int escucha_ = -1;
  bool cortado_ = false;
  int aviso_[2] = {-1, -1};
  std::vector<std::pair<int, int>> pares_;
  std::mutex m_;
  std::condition_variable cv_;
  Pedido pedido_ = Pedido::Ninguno;
  std::thread hilo_;
};

}  // namespace zbt::test

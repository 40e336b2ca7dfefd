#pragma once
// A rogue "server" on the loopback that speaks just enough of the MySQL
// protocol to ask a client for its password in clear: its greeting offers
// mysql_native_password, and whatever the client answers it is told to
// switch to mysql_clear_password. Everything the client sends is kept, so a
// test can say whether a password left the workstation. One connection at
// a time, each step bounded in time; it stops with the object.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace zbt::test {

class ServidorImpostor {
 public:
  // Listens on host:puerto (an address of 127.0.0.0/8 only).
  ServidorImpostor(const QString& host, int puerto) {
    if (!host.startsWith(QLatin1String("127."))) return;
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket_ < 0) return;
    int si = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(puerto));
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr) != 1 ||
        ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(socket_, 4) != 0) {
      ::close(socket_);
      socket_ = -1;
      return;
    }
    hilo_ = std::thread([this] { Atender(); });
  }
  ~ServidorImpostor() {
    fin_ = true;
    if (hilo_.joinable()) hilo_.join();
    if (socket_ >= 0) ::close(socket_);
  }
  ServidorImpostor(const ServidorImpostor&) = delete;
  ServidorImpostor& operator=(const ServidorImpostor&) = delete;

  bool escuchando() const { return socket_ >= 0; }
  // Connections that answered the greeting, and those asked for clear text.
  int saludos() const { return saludos_; }
  int cambiosPedidos() const { return cambios_; }
  // Every byte the clients sent, and what they sent after being asked to
  // switch to clear text.
  QByteArray recibido() const {
    std::lock_guard l(m_);
    return recibido_;
  }
  QByteArray trasElCambio() const {
    std::lock_guard l(m_);
    return trasCambio_;
  }

 private:
  static QByteArray Paquete(const QByteArray& cuerpo, char secuencia) {
    QByteArray p;
    p.append(char(cuerpo.size() & 0xff)).append(char((cuerpo.size() >> 8) & 0xff)).append(char((cuerpo.size() >> 16) & 0xff));
    p.append(secuencia).append(cuerpo);
    return p;
  }
  static QByteArray Saludo() {
    QByteArray c;
    c.append(char(10)).append("5.5.5-10.11.19-MariaDB").append('\0');
    c.append("\x07\x00\x00\x00", 4);          // connection id
    c.append("abcdefgh", 8).append('\0');     // first part of the challenge
    c.append("\x0f\xa2", 2);                  // protocol 4.1, secure connection...
    c.append(char(45));                       // utf8mb4
    c.append("\x02\x00", 2);                  // autocommit
    c.append("\x2b\x00", 2);                  // multi results, plugin auth...
    c.append(char(21));
    c.append(QByteArray(10, '\0'));
    c.append("ijklmnopqrst", 12).append('\0');
    c.append("mysql_native_password").append('\0');
    return c;
  }
  // Reads what arrives within the wait; empty when nothing came.
  QByteArray Leer(int cliente, int esperaMs) {
    QByteArray leido;
    pollfd p{cliente, POLLIN, 0};
    while (::poll(&p, 1, esperaMs) > 0) {
      char b[4096];
      const ssize_t n = ::recv(cliente, b, sizeof b, 0);
      if (n <= 0) break;
      leido.append(b, int(n));
      esperaMs = 200;  // the rest of a packet comes at once
    }
    return leido;
  }
  void Atender() {
    while (!fin_) {
      pollfd p{socket_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int cliente = ::accept(socket_, nullptr, nullptr);
      if (cliente < 0) continue;
      ::send(cliente, Paquete(Saludo(), 0).constData(), Paquete(Saludo(), 0).size(), MSG_NOSIGNAL);
      const QByteArray respuesta = Leer(cliente, 5000);
      {
        std::lock_guard l(m_);
        recibido_ += respuesta;
      }
      if (!respuesta.isEmpty()) {
        ++saludos_;
        QByteArray cambio;
        cambio.append(char(0xfe)).append("mysql_clear_password").append('\0');
        ::send(cliente, Paquete(cambio, 2).constData(), Paquete(cambio, 2).size(), MSG_NOSIGNAL);
        ++cambios_;
        const QByteArray tras = Leer(cliente, 3000);
        std::lock_guard l(m_);
        recibido_ += tras;
        trasCambio_ += tras;
      }
      QByteArray error;
      error.append(char(0xff)).append("\x15\x04", 2).append("#28000").append("Access denied");
      ::send(cliente, Paquete(error, 4).constData(), Paquete(error, 4).size(), MSG_NOSIGNAL);
      ::close(cliente);
    }
  }

  int socket_ = -1;
  std::atomic<bool> fin_{false};
  std::atomic<int> saludos_{0}, cambios_{0};
  mutable std::mutex m_;
  QByteArray recibido_, trasCambio_;
  std::thread hilo_;
};

}  // namespace zbt::test

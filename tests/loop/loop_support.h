// Helpers of the command-loop and server-program tests: the reference
// cases as server text input, bases compared modulo a prime as sets of
// monic polynomials, and the server program run as a child process.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace loop_test {

// The first prime of the server's default prime vector.
constexpr std::uint64_t kServerPrime = 4294967291u;

inline std::uint64_t pow_mod(std::uint64_t b, std::uint64_t e, std::uint64_t p) {
  std::uint64_t r = 1;
  for (b %= p; e != 0; e >>= 1, b = static_cast<unsigned __int128>(b) * b % p)
    if (e & 1) r = static_cast<unsigned __int128>(r) * b % p;
  return r;
}

// A polynomial in the text form "-12*x0^2*x3+5" (any variable names,
// integers of any size) as its terms modulo p, made monic with respect to
// its largest monomial key: the same choice on both sides of a comparison.
inline std::string monic_mod_p(const std::string& s, std::uint64_t p) {
  std::map<std::string, std::uint64_t> terms;
  size_t i = 0;
  while (i < s.size()) {
    bool negative = false;
    while (i < s.size() && (s[i] == '+' || s[i] == '-' || std::isspace(static_cast<unsigned char>(s[i])))) {
      if (s[i] == '-') negative = !negative;
      ++i;
    }
    if (i >= s.size()) break;
    std::uint64_t c = 1;
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      c = 0;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) c = (c * 10 + (s[i++] - '0')) % p;
      if (i < s.size() && s[i] == '*') ++i;
    }
    std::map<std::string, unsigned> monomial;
    while (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) {
      std::string name;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) name += s[i++];
      unsigned e = 1;
      if (i < s.size() && s[i] == '^') {
        e = 0;
        for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));) e = e * 10 + (s[i++] - '0');
      }
      monomial[name] += e;
      if (i < s.size() && s[i] == '*') ++i;
    }
    std::string key;
    for (const auto& [name, e] : monomial) key += name + "^" + std::to_string(e) + "*";
    std::uint64_t& t = terms[key];
    t = (t + (negative ? (p - c) % p : c)) % p;
  }
  for (auto it = terms.begin(); it != terms.end();) it = it->second == 0 ? terms.erase(it) : std::next(it);
  if (terms.empty()) return "0";
  const std::uint64_t inv = pow_mod(terms.rbegin()->second, p - 2, p);
  std::string r;
  for (const auto& [key, c] : terms) {
    const auto v = static_cast<std::uint64_t>(static_cast<unsigned __int128>(c) * inv % p);
    r += std::to_string(v) + "@" + key + " ";
  }
  return r;
}

inline std::set<std::string> monic_set(const std::vector<std::string>& polys, std::uint64_t p) {
  std::set<std::string> s;
  for (const std::string& q : polys) s.insert(monic_mod_p(q, p));
  return s;
}

// The elements of a bracketed list "[a,b,c]" as texts.
inline std::vector<std::string> list_elements(const std::string& text) {
  std::vector<std::string> v;
  const size_t open = text.find('['), close = text.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return v;
  std::stringstream items(text.substr(open + 1, close - open - 1));
  for (std::string item; std::getline(items, item, ',');)
    if (!item.empty()) v.push_back(item);
  return v;
}

// A reference case of tests/data: the variables and the input as server
// text input, and the reference basis.
struct Reference {
  std::string text_input;
  std::vector<std::string> basis;
};

inline Reference reference(const std::string& name) {
  Reference r;
  std::ifstream in(std::string(QUARN_TEST_DATA) + "/" + name + ".in");
  std::vector<std::string> polys;
  std::string vars;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("vars ", 0) == 0)
      vars = line.substr(5);
    else if (!line.empty() && line.rfind("blocks", 0) != 0 && line.rfind("field", 0) != 0)
      polys.push_back(line);
  }
  r.text_input = "#vars [" + vars + "]\n#list\n[";
  for (size_t i = 0; i < polys.size(); ++i) r.text_input += (i ? ",\n" : "") + polys[i];
  r.text_input += "]\n";
  std::ifstream gb(std::string(QUARN_TEST_DATA) + "/" + name + ".gb");
  for (std::string line; std::getline(gb, line);)
    if (!line.empty()) r.basis.push_back(line);
  return r;
}

// What a run of the server program wrote and how it ended.
struct Run {
  std::string out;
  int status = -1;  // the exit status, or -1 when a signal ended it
};

// Runs the server program with the arguments in the directory dir; its
// standard output and error are both kept, standard input is empty. With
// a signal `signo`, sends it to the program after `delay_ms` milliseconds.
inline Run run_serveur(const std::vector<std::string>& args, const std::string& dir, int signo = 0, int delay_ms = 0) {
  const std::string out_path = dir + "/serveur.out";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    std::FILE* out = std::freopen(out_path.c_str(), "w", stdout);
    if (out == nullptr || dup2(fileno(stdout), 2) < 0 || std::freopen("/dev/null", "r", stdin) == nullptr) _exit(121);
    std::vector<char*> argv;
    static std::string program = SERVEUR_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(122);
  }
  if (signo != 0) {
    usleep(static_cast<useconds_t>(delay_ms) * 1000);
    kill(pid, signo);
  }
  Run r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out_path);
  std::stringstream text;
  text << in.rdbuf();
  r.out = text.str();
  return r;
}

// A master on the loopback interface with the server program as its
// socket client (started in dir, its output in dir/serveur.out).
class Master {
 public:
  explicit Master(const std::string& dir) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listener, 1) != 0) {
      close(listener);
      return;
    }
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    const std::string port = std::to_string(ntohs(a.sin_port)), out = dir + "/serveur.out";
    child_ = fork();
    if (child_ == 0) {
      if (chdir(dir.c_str()) != 0 || std::freopen(out.c_str(), "w", stdout) == nullptr) _exit(121);
      dup2(fileno(stdout), 2);
      execl(SERVEUR_PATH, SERVEUR_PATH, "127.0.0.1", port.c_str(), static_cast<char*>(nullptr));
      _exit(122);
    }
    pollfd p = {listener, POLLIN, 0};
    if (poll(&p, 1, 20000) == 1) fd_ = accept(listener, nullptr, nullptr);
    close(listener);
    unsigned char announcement[8];
    if (fd_ >= 0 && read(fd_, announcement, 8) != 8) close_channel();
  }
  ~Master() {
    close_channel();
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
  }
  bool connected() const { return fd_ >= 0; }
  void words(std::initializer_list<std::uint32_t> ws) {
    for (std::uint32_t w : ws) {
      const unsigned char b[4] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                  static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w)};
      put(b, 4);
    }
  }
  // A symbol: its tag (56), its length, its bytes.
  void symbol(const std::string& text) {
    words({56u, static_cast<std::uint32_t>(text.size())});
    put(text.data(), text.size());
  }
  void close_channel() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  // The exit status of the server once it has ended, waiting at most
  // `ms` milliseconds: -1 when a signal ended it or there is no server
  // (never started, or already reaped), -2 when it still runs.
  int end_within(int ms) {
    if (child_ <= 0) return -1;  // waitpid(-1) would reap any child of the test
    for (int waited = 0; waited <= ms; waited += 10) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -2;
  }

 private:
  void put(const void* data, size_t n) {
    if (fd_ >= 0 && ::send(fd_, data, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) close_channel();
  }
  pid_t child_ = -1;
  int fd_ = -1;
};

// The cyclic system of n variables x0 ... x(n-1) in the text input format.
inline std::string cyclic_text(int n) {
  std::string t = "#vars [";
  for (int i = 0; i < n; ++i) t += (i ? ",x" : "x") + std::to_string(i);
  t += "]\n#list\n[";
  for (int k = 1; k <= n; ++k) {
    if (k > 1) t += ",\n";
    for (int i = 0; i < (k == n ? 1 : n); ++i) {
      if (i > 0) t += "+";
      for (int j = 0; j < k; ++j) t += (j ? "*x" : "x") + std::to_string((i + j) % n);
    }
    if (k == n) t += "-1";
  }
  return t + "]\n";
}

// v_i - i for i = 1 .. n: a single point, whose unreduced Hilbert
// numerator (1 - T)^n has coefficients beyond 32 bits from n = 34 on.
inline std::string point_system(int n) {
  std::string vars, polys;
  for (int i = 1; i <= n; ++i) {
    vars += (i > 1 ? "," : "") + std::string("v") + std::to_string(i);
    polys += (i > 1 ? ", v" : "v") + std::to_string(i) + "-" + std::to_string(i);
  }
  return "#vars [" + vars + "]\n#list\n[" + polys + "]\n";
}

}  // namespace loop_test

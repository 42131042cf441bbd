#include <vaxo/vaxo.hpp>

#include <iostream>

int main() {
  std::cout << "protocol version " << vaxo::ProtocolVersion::V2 << " = "
            << vaxo::raw(vaxo::ProtocolVersion::V2) << "\n";
  return 0;
}

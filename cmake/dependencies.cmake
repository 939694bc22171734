# Every outside library the project builds on, found once.
find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network HttpServer Svg Test DBus)
find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Network)
find_package(Qt6Keychain REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(glm REQUIRED)
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
find_package(OpenSSL REQUIRED)
find_package(PkgConfig REQUIRED)
# The code generators: QR matrices and linear barcode layouts.
pkg_check_modules(VD_QRENCODE REQUIRED IMPORTED_TARGET GLOBAL libqrencode)
pkg_check_modules(VD_ZXING REQUIRED IMPORTED_TARGET GLOBAL zxing)

set(CMAKE_AUTOMOC ON)
# moc reads only our headers, never a dependency's output: it need not wait for the libraries a
# target links to be built, so compiles start across the whole tree at once.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)
qcoro_enable_coroutines()

# Quillfin: the two commands a newcomer needs are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test tidy sanitize art fuzz soak bench clean install uninstall

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run $(BUILD)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

# The platform layer's naming style (src/platform/.clang-tidy), checked by clang-tidy with the
# build's compile commands; any finding fails.
tidy: configure
	@scripts/tidy $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD)

# Installing what `make` built: scripts/install brings the installed programs up to date in
# $(BUILD) (as the build's owner, under sudo) and runs CMake's install under PREFIX, with
# DESTDIR in front when given (no root needed for that). It runs no apt and builds no test.
# Uninstall, with the same DESTDIR, removes exactly what the install's manifest lists, then
# the folders the install made that are left empty.
PREFIX ?= /usr/local
DESTDIR ?=
INSTALL_TARGETS ?= quillfin quillfin-settings
INSTALL_MANIFEST ?= $(BUILD)/install_manifest.txt
install:
	@DESTDIR="$(DESTDIR)" JOBS="$(JOBS)" scripts/install $(BUILD) "$(PREFIX)" $(INSTALL_TARGETS)

uninstall:
	@scripts/uninstall $(INSTALL_MANIFEST) "$(DESTDIR)"

# Fuzzing: every fuzz/<name>_fuzz.cpp target runs FUZZ_SECONDS on its seeds in fuzz/seeds/<name>.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DQUILLFIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Peer comparison: frame rate, CPU per frame and peak memory of the aquarium next to two
# peer screensavers and two GL floors on one Xvfb display. PEERS_ARGS passes options,
# e.g. PEERS_ARGS="--size 320x240 --threads 1".
PEERS_ARGS ?=
.PHONY: peers
peers: build
	@bench/compare-peers --bin $(BUILD)/quillfin $(PEERS_ARGS)

# The saver's CPU per frame on Wayland (the program and sway headless) against X11 (the
# program and Xvfb), one size, the same fish, one run; as root. WAYLAND_ARGS passes options.
WAYLAND_ARGS ?=
.PHONY: peers-wayland
peers-wayland: build
	@bench/compare-wayland --bin $(BUILD)/quillfin $(WAYLAND_ARGS)

# The unit and GL tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails the run (system libraries' process-lifetime allocations are suppressed).
SAN_BUILD ?= build-asan
sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DQUILLFIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@cd $(SAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest -j $(JOBS) -LE 'e2e|package' --output-on-failure --timeout 600

# Endurance: SOAK_SECONDS (default ten minutes) of the full scene in Xvfb from a build that
# checks glGetError after every frame; fails on a death, memory growth or any GL error.
SOAK_BUILD ?= build-soak
SOAK_SECONDS ?= 600
soak: deps
	@cmake -S . -B $(SOAK_BUILD) -DQUILLFIN_GL_CHECKS=ON -DQUILLFIN_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(SOAK_BUILD) -j $(JOBS) --target quillfin
	@scripts/soak $(SOAK_BUILD)/quillfin $(SOAK_SECONDS)

# The built-in pictures, the icon and the sound, plus a contact sheet of them all, in
# $(BUILD)/art/ (the icon also as one PNG a size in $(BUILD)/art/icons/).
art: build
	@mkdir -p $(BUILD)/art/icons
	@$(BUILD)/tools/make-art $(BUILD)/art --contact-sheet $(BUILD)/art/contact-sheet.png --icons $(BUILD)/art/icons
	@echo "art: pictures, icon, sound and $(BUILD)/art/contact-sheet.png written"

# The Debian package, built from the tracked files of the working tree (uncommitted changes
# included) in a copy under $(BUILD)/deb, where the .deb lands.
.PHONY: deb test-deb
deb: deps
	@scripts/build-deb $(BUILD)/deb

# The package on a fresh Debian 12 chroot: installed with apt, run on a private display with
# music, purged. Builds the package from HEAD first, or takes DEB=path/to/quillfin_*.deb.
DEB ?=
test-deb: deps
	@tests/package/check-deb-install $(BUILD)/test-deb $(DEB)

# Quillfin: the two commands a newcomer needs are `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test art fuzz soak bench clean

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

clean:
	rm -rf $(BUILD)

# Fuzzing: every fuzz/<name>_fuzz.cpp target runs FUZZ_SECONDS on its seeds in fuzz/seeds/<name>.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DQUILLFIN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The built-in pictures and sound, plus a contact sheet of them all, in $(BUILD)/art/.
art: build
	@mkdir -p $(BUILD)/art
	@$(BUILD)/tools/make-art $(BUILD)/art --contact-sheet $(BUILD)/art/contact-sheet.png
	@echo "art: pictures, sound and $(BUILD)/art/contact-sheet.png written"

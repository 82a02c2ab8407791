# `make run`: install what is missing, build, start Veltrin.
# `make test`: install what is missing, build with the sanitizers, run every test; beside the run,
# compile an optimised tree with the tests (compiled only).
JOBS ?= $(shell nproc)
TEST_BUILD ?= build
RUN_BUILD ?= build-run
OPT_BUILD ?= build-opt

.PHONY: deps run test build-test build-opt build-run fuzz fuzz-run fuzz-merge clean

deps:
	./scripts/install-deps.sh

build-run: deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_TESTS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS)

run: build-run
	./$(RUN_BUILD)/bin/veltrin

# Line tables only (-g1): sanitizer reports keep their files and lines, and the build takes about
# a third less time than with full debug information.
build-test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1"
	cmake --build $(TEST_BUILD) -j $(JOBS)

# An optimised tree with the tests, compiled only: nothing linked, archived or run. GCC's flow-based
# warnings (format-truncation, maybe-uninitialized, array-bounds, ...) come with optimisation only,
# so the sanitizer tree (-O1) misses some that a RelWithDebInfo or Release build fails on with
# -Werror; they all come from the compiler (VT_COMPILE_ONLY turns every link and archive step into
# a touch of its output). Release's -O3 sees what -O2 sees and more.
build-opt: deps
	cmake -S . -B $(OPT_BUILD) -DCMAKE_BUILD_TYPE=Release -DVT_TESTS=ON -DVT_COMPILE_ONLY=ON
	cmake --build $(OPT_BUILD) -j $(JOBS)

# The tests run on a display of their own. The optimised tree builds at a lower priority beside
# the run, whose waits for browsers, windows and servers leave processors idle (ccache makes it
# cheap after its first compile); its output goes to $(OPT_BUILD)/build.log, shown when it fails.
test: build-test
	@mkdir -p $(OPT_BUILD)
	@nice -n 10 $(MAKE) --no-print-directory build-opt >$(OPT_BUILD)/build.log 2>&1 & opt=$$!; \
	(cd $(TEST_BUILD) && $(CURDIR)/scripts/own-display.sh ctest --output-on-failure -j $(JOBS)); tests=$$?; \
	wait $$opt; built=$$?; \
	if [ $$built -ne 0 ]; then \
	  echo "make test: the optimised build ($(OPT_BUILD)) failed; from $(OPT_BUILD)/build.log:"; \
	  grep -E -A3 ': (fatal )?error|: warning:|\*\*\*' $(OPT_BUILD)/build.log | head -n 200; \
	fi; \
	[ $$tests -eq 0 ] && [ $$built -eq 0 ]

# libFuzzer binaries for finding new inputs (clang, libraries instrumented); the corpora are
# replayed by `make test`. `make fuzz-run` runs each target for FUZZ_SECONDS over a copy of its
# corpus and merges the old corpus and the new inputs into a fresh fuzz/corpus/<name>/ of the inputs
# that add coverage; findings land in build-fuzz/findings/. `make fuzz-merge` does only the merge
# (after inputs were added by hand, or to shrink a corpus). FUZZ_TARGETS picks targets (default:
# all), FUZZ_JOBS how many run at once.
FUZZ_SECONDS ?= 300
FUZZ_JOBS ?= $(JOBS)
FUZZ_TARGETS ?=
FUZZ_ALL := $(filter-out replay_main,$(basename $(notdir $(wildcard fuzz/*.cpp))))

fuzz:
	./scripts/install-deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
	  -DVT_SANITIZE=ON -DVT_FUZZ=ON -DVT_GUI=OFF -DVT_TESTS=OFF -DVT_WERROR=ON
	cmake --build build-fuzz -j $(JOBS)

fuzz-run: fuzz
	./scripts/fuzz-run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

fuzz-merge: fuzz
	printf '%s\n' $(or $(FUZZ_TARGETS),$(FUZZ_ALL)) | xargs -P $(FUZZ_JOBS) -I{} ./scripts/fuzz-merge.sh build-fuzz {}

clean:
	rm -rf $(TEST_BUILD) $(RUN_BUILD) $(OPT_BUILD) build-fuzz

# `make run`: install what is missing, build, start Veltrin.
# `make test`: install what is missing, build with the sanitizers, run every test.
JOBS ?= $(shell nproc)
TEST_BUILD ?= build
RUN_BUILD ?= build-run

.PHONY: deps run test build-test build-run fuzz fuzz-run fuzz-merge clean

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

test: build-test
	cd $(TEST_BUILD) && xvfb-run -a ctest --output-on-failure -j $(JOBS)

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
	rm -rf $(TEST_BUILD) $(RUN_BUILD) build-fuzz

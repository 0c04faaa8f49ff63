# Thin wrapper over the CMake presets.
.PHONY: build program run test sanitize bench clean

build:
	cmake --preset default
	cmake --build --preset default

# Just the program, so that the first start is quick. Tizo's own exit codes
# 0 (Esc) and 1 (the exit command, a start-up fault) are normal ends; only
# anything else is reported as a failure.
program:
	cmake --preset default
	cmake --build --preset default --target tizo

run: program
	@build/tizo $(if $(DATA),--data "$(DATA)") ; code=$$?; [ $$code -le 1 ] || { echo "tizo ended with exit code $$code" >&2; exit $$code; }

test: build
	ctest --preset default

sanitize:
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: build
	bash bench/run_bench.sh

clean:
	rm -rf build build-sanitize

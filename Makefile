# The whole set-up: `make run` starts the app, `make test` runs every test.
# Both install what is missing first (tools/deps.sh; cached, so quick again).
BUILD ?= build
DEPS := $(BUILD)/deps.cmake
CMAKE_FLAGS ?=

.PHONY: all build run test deps configure clean

all: build

deps:
	@tools/deps.sh $(DEPS)

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -C $(DEPS) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	cd $(BUILD)/run && ./lithona

test: build
	cd $(BUILD) && ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD)
